#pragma once
// An up-down control: two arrow buttons that step an integer position within
// a range. It holds positions only, never a real value; the dialog layer maps
// positions to the text of the edit box beside it (its buddy).
//
// Every step emits scrolled(position, false); releasing an arrow, or a step
// from the keyboard, is followed by scrolled(position, true), the
// end-of-scroll notification.

#include <QWidget>

class QToolButton;

namespace qb::ui {

class UpDown : public QWidget {
    Q_OBJECT
public:
    explicit UpDown(QWidget* parent = nullptr);

    void SetRange(int lo, int hi);  // inclusive, lo <= hi
    int Lower() const { return m_Lo; }
    int Upper() const { return m_Hi; }
    void SetPosition(int position);  // clamped to the range; emits nothing
    int Position() const { return m_Position; }

    // One step up (+1) or down (-1), clamped to the range; emits scrolled.
    void Step(int direction);

    QToolButton* UpButton() const { return m_Up; }
    QToolButton* DownButton() const { return m_Down; }

signals:
    void scrolled(int position, bool endOfScroll);

private:
    int m_Lo = 0;
    int m_Hi = 100;
    int m_Position = 0;
    QToolButton* m_Up;
    QToolButton* m_Down;
};

}  // namespace qb::ui
