#include "ui/LogView.h"

#include <QFontMetrics>
#include <QPainter>
#include <QScrollBar>

namespace qb::ui {

CLogView::CLogView(QWidget* parent) : QAbstractScrollArea(parent) {
    setObjectName(QStringLiteral("logView"));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(16);
    font.setWeight(QFont::Normal);
    font.setStyleHint(QFont::SansSerif, QFont::PreferOutline);
    font.setFixedPitch(false);
    viewport()->setFont(font);
    setFont(font);
    const QFontMetrics metrics(font);
    m_CharWidth = metrics.averageCharWidth();
    m_LineHeight = metrics.height() + metrics.leading();
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    UpdateScrollSizes();
}

void CLogView::AddLine(const std::string& text) {
    const QString line = QString::fromStdString(text);
    m_Lines.append(line);
    const int width = static_cast<int>(line.size()) * m_CharWidth;
    if (width > m_TextWidth) m_TextWidth = width;
    if (m_RefreshOn) {
        UpdateScrollSizes();
        RepaintNow();
    }
}

void CLogView::ClearLines() { m_Lines.clear(); }

void CLogView::SetRefresh(bool on) {
    m_RefreshOn = on;
    if (on) UpdateScrollSizes();
}

void CLogView::Refresh() {
    UpdateScrollSizes();
    RepaintNow();
}

void CLogView::RepaintNow() { viewport()->repaint(); }

void CLogView::UpdateScrollSizes() {
    const int totalWidth = m_TextWidth;
    const int totalHeight = static_cast<int>(m_Lines.size()) * m_LineHeight;
    const QSize page(viewport()->width(), viewport()->height() - 2);
    horizontalScrollBar()->setRange(0, std::max(0, totalWidth - page.width()));
    horizontalScrollBar()->setPageStep(std::max(1, page.width()));
    horizontalScrollBar()->setSingleStep(std::max(1, m_CharWidth));
    verticalScrollBar()->setRange(0, std::max(0, totalHeight - page.height()));
    verticalScrollBar()->setPageStep(std::max(1, page.height()));
    verticalScrollBar()->setSingleStep(std::max(1, m_LineHeight));
}

void CLogView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollSizes();
}

void CLogView::paintEvent(QPaintEvent*) {
    if (!m_RefreshOn) return;
    QPainter painter(viewport());
    painter.setFont(viewport()->font());
    painter.setPen(palette().color(QPalette::Text));
    painter.setBackgroundMode(Qt::TransparentMode);
    const int dx = horizontalScrollBar()->value();
    const int dy = verticalScrollBar()->value();
    const int count = static_cast<int>(m_Lines.size());
    // Only the lines that fall in the window are drawn.
    const int first = std::max(1, dy / std::max(1, m_LineHeight));
    for (int k = first; k <= count; ++k) {
        const int y = k * m_LineHeight - dy;
        if (y > viewport()->height()) break;
        const int i = count - k;
        painter.drawText(QPoint(m_CharWidth - dx, y + painter.fontMetrics().ascent()),
                         QString::number(i) + QStringLiteral(": ") + m_Lines[i]);
    }
}

}  // namespace qb::ui
