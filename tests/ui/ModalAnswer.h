#pragma once
// Answers the next modal dialog of type T as a user would: a modal dialog
// runs its own event loop, so the answer comes from a timer once it shows.

#include <QApplication>
#include <QTimer>

#include <functional>

template <class T>
class ModalAnswer {
public:
    explicit ModalAnswer(std::function<void(T&)> answer) : m_Answer(std::move(answer)) {
        m_Timer.setInterval(5);
        QObject::connect(&m_Timer, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
            if (dialog == nullptr || !dialog->isVisible()) return;
            m_Timer.stop();
            ++answered;
            m_Answer(*dialog);
        });
        m_Timer.start();
    }
    int answered = 0;

private:
    std::function<void(T&)> m_Answer;
    QTimer m_Timer;
};
