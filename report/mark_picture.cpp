/*
 * Paints the three check marks as vector shapes on a 16 x 16 grid. drawMarkPicture moves and
 * scales the painter so that the grid fills the given box, then one of three helpers draws the
 * tick, the triangle or the cross in grid units.
 */
#include "report/mark_picture.h"

#include <QPainterPath>
#include <QRadialGradient>

namespace juv {

namespace {

void drawTick(QPainter& p) {
    QPainterPath path;
    path.moveTo(2.5, 8.5);
    path.lineTo(6.5, 12.5);
    path.lineTo(13.5, 3.5);
    // The path is stroked twice, first with a wide dark pen and then with a narrower bright one,
    // so the tick gets a dark rim 0.8 units wide on each side.
    p.setPen(QPen(QColor(0, 90, 0), 4.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.setPen(QPen(QColor(40, 190, 40), 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
}

void drawWarning(QPainter& p) {
    QPainterPath triangle;
    triangle.moveTo(8, 1);
    triangle.lineTo(15.2, 14.5);
    triangle.lineTo(0.8, 14.5);
    triangle.closeSubpath();
    p.setPen(QPen(QColor(150, 110, 0), 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(255, 210, 0));
    p.drawPath(triangle);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawRect(QRectF(7.1, 5, 1.8, 5.2));
    p.drawEllipse(QRectF(7.05, 11.3, 1.9, 1.9));
}

void drawCross(QPainter& p) {
    // The gradient's centre lies up and to the left of the disc's centre (8, 8), which lightens
    // that side.
    QRadialGradient fill(QPointF(6, 5), 10);
    fill.setColorAt(0, QColor(255, 90, 90));
    fill.setColorAt(1, QColor(200, 0, 0));
    p.setPen(QPen(QColor(130, 0, 0), 1.0));
    p.setBrush(fill);
    p.drawEllipse(QRectF(0.75, 0.75, 14.5, 14.5));
    p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(5, 5), QPointF(11, 11));
    p.drawLine(QPointF(11, 5), QPointF(5, 11));
}

}  // namespace

void drawMarkPicture(QPainter& painter, TCheckMark mark, const QRectF& box) {
    if (mark == cmNone || box.isEmpty()) return;
    // The save and restore keep the translate, the scale and the pens and brushes the helpers set
    // from leaking into the caller's painter.
    painter.save();
    painter.translate(box.topLeft());
    // With a 4 x 4 mm box the scale is 0.25, so grid point (16, 16) lands on the box's
    // bottom-right corner; a box that is not square stretches the mark.
    painter.scale(box.width() / 16, box.height() / 16);
    switch (mark) {
        case cmOk:
            drawTick(painter);
            break;
        case cmWarning:
            drawWarning(painter);
            break;
        case cmDanger:
            drawCross(painter);
            break;
        case cmNone:
            break;
    }
    painter.restore();
}

}  // namespace juv
