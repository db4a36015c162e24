#pragma once
// The model's messages as modal message boxes: an Error or a Warning with an
// exclamation icon, owned by the active window (or, while none is active,
// as right after another box closed, by the main window); a File Error with
// no icon and no owner. Each returns when the user has pressed OK.

#include "core/Messages.h"

class QWidget;

namespace qb::ui {

class MessageBoxSink final : public MessageSink {
public:
    explicit MessageBoxSink(QWidget* mainWindow = nullptr) : m_MainWindow(mainWindow) {}
    void Show(const Message& message) override;

private:
    QWidget* m_MainWindow;
};

}  // namespace qb::ui
