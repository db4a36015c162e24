#include "ui/tree/TreeIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace qb::ui {

namespace {

const QColor kWater(40, 110, 210);
const QColor kDarkWater(20, 60, 150);
const QColor kGrass(70, 150, 60);
const QColor kSoil(130, 85, 40);
const QColor kNeedles(20, 110, 45);

void DrawEnvironment(QPainter& p) {
    p.setPen(QPen(QColor(20, 90, 30), 1));
    p.setBrush(QColor(60, 170, 70));
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    QFont font = p.font();
    font.setPixelSize(12);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, -1, 16, 16), Qt::AlignCenter, QStringLiteral("e"));
}

void DrawBasin(QPainter& p) {
    // An outlet at the bottom, two forks, and a small tributary on each.
    p.setPen(QPen(kDarkWater, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(8, 15), QPointF(8, 9));
    p.setPen(QPen(kWater, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(8, 9), QPointF(3, 3));
    p.drawLine(QPointF(8, 9), QPointF(13, 2));
    p.setPen(QPen(kWater, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(5, 5.5), QPointF(1, 7));
    p.drawLine(QPointF(11, 5), QPointF(15, 6));
    p.drawLine(QPointF(3, 3), QPointF(2, 0.5));
}

void DrawSection(QPainter& p) {
    // Banks fill the corners; the stream runs from the top right to the bottom left.
    p.setPen(Qt::NoPen);
    p.setBrush(kGrass);
    p.drawPolygon(QPolygonF({QPointF(0, 0), QPointF(10, 0), QPointF(0, 10)}));
    p.drawPolygon(QPolygonF({QPointF(16, 6), QPointF(16, 16), QPointF(6, 16)}));
    p.setBrush(kWater);
    p.drawPolygon(QPolygonF({QPointF(10, 0), QPointF(16, 0), QPointF(16, 6), QPointF(6, 16),
                             QPointF(0, 16), QPointF(0, 10)}));
    p.setPen(QPen(QColor(190, 220, 255), 1));
    p.drawLine(QPointF(12, 4), QPointF(9, 7));
    p.drawLine(QPointF(7, 9), QPointF(4, 12));
}

void DrawSpecies(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(kSoil);
    p.drawRect(QRectF(7, 12, 2, 4));
    p.setBrush(kNeedles);
    p.drawPolygon(QPolygonF({QPointF(8, 0), QPointF(12, 5), QPointF(4, 5)}));
    p.drawPolygon(QPolygonF({QPointF(8, 3), QPointF(13, 9), QPointF(3, 9)}));
    p.drawPolygon(QPolygonF({QPointF(8, 6), QPointF(15, 13), QPointF(1, 13)}));
}

void DrawFolder(QPainter& p) {
    const QColor edge(150, 110, 20);
    p.setPen(QPen(edge, 1));
    p.setBrush(QColor(230, 190, 70));
    // Back of the folder with its tab.
    p.drawPolygon(QPolygonF({QPointF(0.5, 3.5), QPointF(5.5, 3.5), QPointF(6.5, 5), QPointF(13.5, 5),
                             QPointF(13.5, 14.5), QPointF(0.5, 14.5)}));
    // The open front leaf, tilted.
    p.setBrush(QColor(250, 220, 120));
    p.drawPolygon(QPolygonF({QPointF(3, 7.5), QPointF(15.5, 7.5), QPointF(13.5, 14.5), QPointF(0.5, 14.5)}));
}

void DrawReach(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(kSoil);
    p.drawRect(QRectF(0, 1, 16, 4));
    p.drawRect(QRectF(0, 11, 16, 4));
    p.setBrush(kWater);
    p.drawRect(QRectF(0, 5, 16, 6));
    p.setPen(QPen(QColor(190, 220, 255), 1));
    p.drawLine(QPointF(2, 7.5), QPointF(6, 7.5));
    p.drawLine(QPointF(9, 8.5), QPointF(14, 8.5));
}

}  // namespace

QPixmap TreeImagePixmap(TreeImage image) {
    QPixmap pixmap(kTreeImageSize, kTreeImageSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    switch (image) {
        case TreeImage::Environment: DrawEnvironment(painter); break;
        case TreeImage::Basin: DrawBasin(painter); break;
        case TreeImage::Section: DrawSection(painter); break;
        case TreeImage::Species: DrawSpecies(painter); break;
        case TreeImage::Folder: DrawFolder(painter); break;
        case TreeImage::Reach: DrawReach(painter); break;
    }
    return pixmap;
}

QIcon TreeImageIcon(TreeImage image) {
    QIcon icon;
    const QPixmap pixmap = TreeImagePixmap(image);
    icon.addPixmap(pixmap, QIcon::Normal);
    icon.addPixmap(pixmap, QIcon::Selected);
    return icon;
}

}  // namespace qb::ui
