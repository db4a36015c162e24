#pragma once
// Closes every message box that opens while it lives, keeping what each
// showed: the program's real boxes run their own event loop, so a test can
// only answer them from a timer.

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <functional>
#include <vector>

struct ShownMessage {
    QString caption;
    QString text;
    QMessageBox::Icon icon;
    QWidget* owner;
    QWidget* focusBefore;  // the widget with the focus when the box showed
};

class MessageBoxWatcher {
public:
    MessageBoxWatcher() {
        m_Timer.setInterval(5);
        QObject::connect(&m_Timer, &QTimer::timeout, [this] { Poll(); });
        m_Timer.start();
    }
    std::vector<ShownMessage> shown;
    // Called with each box while it shows, before it is closed.
    std::function<void(QMessageBox&)> onShow;

private:
    void Poll() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (box == nullptr || !box->isVisible() || box->property("watched").toBool()) continue;
            box->setProperty("watched", true);
            shown.push_back({box->windowTitle(), box->text(), box->icon(), box->parentWidget(),
                             QApplication::focusWidget()});
            if (onShow) onShow(*box);
            box->done(QMessageBox::Ok);
        }
    }
    QTimer m_Timer;
};
