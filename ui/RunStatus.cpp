#include "ui/RunStatus.h"

#include <QCoreApplication>
#include <QStatusBar>

namespace qb::ui {

RunStatus::RunStatus(QStatusBar& bar) : m_Bar(bar) { m_Since.start(); }

void RunStatus::OnYear(int iteration, int iterations, int year, int years) {
    if (m_Updates > 0 && m_Since.elapsed() < kIntervalMs) return;
    m_Since.restart();
    ++m_Updates;
    const QString text = iterations > 1 ? QStringLiteral("Running: iteration %1 of %2, year %3 of %4")
                                              .arg(iteration + 1)
                                              .arg(iterations)
                                              .arg(year)
                                              .arg(years)
                                        : QStringLiteral("Running: year %1 of %2").arg(year).arg(years);
    m_Bar.showMessage(text);
    // Paint and window-system events only: no key or mouse input reaches
    // the program during a run.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace qb::ui
