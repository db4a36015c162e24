#pragma once
// Progress of a run in the status bar. The run goes on on the user-interface
// thread; a few times a second this shows the iteration and the year and
// lets the window repaint and answer the window system, while user input
// waits until the run has ended.

#include "core/RunProgress.h"

#include <QElapsedTimer>

class QStatusBar;

namespace qb::ui {

class RunStatus final : public RunProgress {
public:
    static constexpr int kIntervalMs = 250;

    explicit RunStatus(QStatusBar& bar);
    void OnYear(int iteration, int iterations, int year, int years) override;
    int Updates() const { return m_Updates; }

private:
    QStatusBar& m_Bar;
    QElapsedTimer m_Since;
    int m_Updates = 0;
};

}  // namespace qb::ui
