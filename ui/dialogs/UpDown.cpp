#include "ui/dialogs/UpDown.h"

#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace qb::ui {

UpDown::UpDown(QWidget* parent) : QWidget(parent), m_Up(new QToolButton(this)), m_Down(new QToolButton(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QToolButton* button : {m_Up, m_Down}) {
        button->setArrowType(button == m_Up ? Qt::UpArrow : Qt::DownArrow);
        button->setAutoRepeat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedSize(16, 11);
        layout->addWidget(button);
    }
    connect(m_Up, &QToolButton::pressed, this, [this] { Step(+1); });
    connect(m_Down, &QToolButton::pressed, this, [this] { Step(-1); });
    // Auto-repeat sends released/pressed pairs while an arrow is held; the
    // end of scrolling is the release after which the button is up.
    for (QToolButton* button : {m_Up, m_Down}) {
        connect(button, &QToolButton::released, this, [this, button] {
            if (button->isDown()) return;
            emit scrolled(m_Position, true);
        });
    }
}

void UpDown::SetRange(int lo, int hi) {
    m_Lo = lo;
    m_Hi = hi;
    SetPosition(m_Position);
}

void UpDown::SetPosition(int position) {
    m_Position = std::clamp(position, std::min(m_Lo, m_Hi), std::max(m_Lo, m_Hi));
}

void UpDown::Step(int direction) {
    SetPosition(m_Position + direction);
    emit scrolled(m_Position, false);
}

}  // namespace qb::ui
