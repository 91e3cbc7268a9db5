/*
 * Paints the window's pictures with QPainter: check-mark icons, numbered tab badges, a logo and
 * the help picture. Each function paints onto a new pixmap. Every pixmap starts transparent except
 * the help picture's, which starts white and is then covered by the sky gradient. The logo is
 * loaded from a bitmap when it can be read and is drawn otherwise. Marks and badges are 16 pixels
 * square, while the logo and the help picture scale their shapes from the size they are asked for.
 */
#include "ui/artwork.h"

#include <QBitmap>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include "report/mark_picture.h"

namespace juv::artwork {

namespace {

QPixmap transparentPixmap(QSize size) {
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

}  // namespace

QPixmap markPixmap(TCheckMark mark) {
    // cmNone yields a null pixmap, which a caller can test with isNull().
    if (mark == cmNone) return {};
    QPixmap pixmap = transparentPixmap(QSize(kMarkSize, kMarkSize));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Uses the same mark painting as the report, so both show the same symbols.
    drawMarkPicture(p, mark, QRectF(0, 0, kMarkSize, kMarkSize));
    return pixmap;
}

QPixmap pageBadge(int number) {
    QPixmap pixmap = transparentPixmap(QSize(16, 16));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 0, 16);
    fill.setColorAt(0, QColor(90, 150, 225));
    fill.setColorAt(1, QColor(25, 80, 160));
    p.setPen(QPen(QColor(20, 60, 120), 1.0));
    p.setBrush(fill);
    // The half-pixel offset centres the 1-pixel pen on pixel rows, and the 15-pixel width keeps
    // the border inside the 16-pixel pixmap.
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 4, 4);
    QFont font;
    font.setPixelSize(11);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, QString::number(number));
    return pixmap;
}

QPixmap drawnLogo(QSize size) {
    QPixmap pixmap = transparentPixmap(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset lets edges drawn on the box fall on pixel centres.
    const QRectF box(0.5, 0.5, size.width() - 1.0, size.height() - 1.0);
    // a sun rising behind the lettering
    const double r = box.height() * 0.42;
    QRadialGradient sun(box.left() + r + 2, box.center().y(), r);
    sun.setColorAt(0, QColor(255, 230, 90));
    sun.setColorAt(1, QColor(245, 150, 20));
    p.setPen(Qt::NoPen);
    p.setBrush(sun);
    p.drawEllipse(QPointF(box.left() + r + 2, box.center().y()), r, r);
    QFont font;
    // 0.7 of the box height, truncated: 39 gives 27 pixels.
    font.setPixelSize(static_cast<int>(box.height() * 0.7));
    font.setBold(true);
    font.setItalic(true);
    p.setFont(font);
    // The text box starts 0.9 r from the left, so the lettering overlaps the right part of the
    // sun.
    const QRectF textBox = box.adjusted(r * 0.9, 0, 0, 0);
    p.setPen(QColor(255, 255, 255, 200));
    // A translucent white copy drawn one pixel down and right, under the blue text, acts as a
    // highlight.
    p.drawText(textBox.translated(1, 1), Qt::AlignCenter, QStringLiteral("JUV"));
    p.setPen(QColor(20, 70, 150));
    p.drawText(textBox, Qt::AlignCenter, QStringLiteral("JUV"));
    return pixmap;
}

QPixmap logo(const QString& folder, QSize size) {
    const QString path = QDir(folder).filePath(QStringLiteral("000.bmp"));
    QImage image;
    // Any failure (no file, a load error or an empty image) falls through to the drawn logo.
    if (QFile::exists(path) && image.load(path) && !image.isNull()) {
        QPixmap pixmap = QPixmap::fromImage(image);
        const QColor background = image.pixelColor(0, 0);
        // Every pixel exactly the colour of the top-left pixel becomes transparent, including any
        // such pixels inside the picture.
        pixmap.setMask(pixmap.createMaskFromColor(background, Qt::MaskInColor));
        // Scaled after masking; KeepAspectRatio may leave one side smaller than requested.
        return pixmap.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    return drawnLogo(size);
}

QPixmap helpPicture(QSize size) {
    QPixmap pixmap(size);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = size.width(), h = size.height();

    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(120, 180, 240));
    sky.setColorAt(1, QColor(225, 240, 252));
    p.fillRect(QRectF(0, 0, w, h), sky);

    // sun with rays
    const QPointF sunCentre(w * 0.8, h * 0.26);
    p.setPen(QPen(QColor(255, 200, 40), 2));
    // Twelve rays 30 degrees apart, running from 0.16 h to 0.23 h from the centre, outside the
    // sun's radius of 0.13 h.
    for (int i = 0; i < 12; ++i) {
        p.save();
        p.translate(sunCentre);
        p.rotate(i * 30);
        p.drawLine(QPointF(h * 0.16, 0), QPointF(h * 0.23, 0));
        p.restore();
    }
    QRadialGradient sun(sunCentre, h * 0.13);
    sun.setColorAt(0, QColor(255, 245, 150));
    sun.setColorAt(1, QColor(255, 180, 20));
    p.setPen(Qt::NoPen);
    p.setBrush(sun);
    p.drawEllipse(sunCentre, h * 0.13, h * 0.13);

    // meadow
    QLinearGradient grass(0, h * 0.75, 0, h);
    grass.setColorAt(0, QColor(120, 190, 90));
    grass.setColorAt(1, QColor(70, 140, 60));
    p.setBrush(grass);
    // The gradient begins at 0.75 h but the rectangle at 0.78 h, so the lightest part of the
    // gradient lies above the meadow.
    p.drawRect(QRectF(0, h * 0.78, w, h * 0.22));

    // a tilted PV array on a stand: three rows of cells
    const QPointF a(w * 0.08, h * 0.74), b(w * 0.58, h * 0.74);  // lower edge
    // The panel is a parallelogram: lower edge a to b, upper edge shifted right by 0.08 w and up
    // by 0.36 h.
    const QPointF lift(w * 0.08, -h * 0.36);                     // towards the upper edge
    p.setPen(QPen(QColor(90, 90, 90), 2));
    // The legs run from the panel's mid-height down to 0.86 h, into the meadow.
    p.drawLine(a + lift * 0.5, QPointF(a.x() + lift.x() * 0.5, h * 0.86));
    p.drawLine(b + lift * 0.5, QPointF(b.x() + lift.x() * 0.5, h * 0.86));
    QPolygonF panel{a, b, b + lift, a + lift};
    QLinearGradient cells(a + lift, a);
    cells.setColorAt(0, QColor(60, 100, 190));
    cells.setColorAt(1, QColor(15, 40, 110));
    p.setPen(QPen(QColor(200, 205, 215), 1.5));
    p.setBrush(cells);
    p.drawPolygon(panel);
    p.setPen(QPen(QColor(150, 170, 210), 0.8));
    // Five lines at sixths make six columns of cells, and two lines at thirds below make three
    // rows.
    for (int i = 1; i < 6; ++i) {
        const double t = i / 6.0;
        p.drawLine(a + (b - a) * t, a + (b - a) * t + lift);
    }
    for (int i = 1; i < 3; ++i) {
        const double t = i / 3.0;
        p.drawLine(a + lift * t, b + lift * t);
    }

    // inverter box with a wave, cable from the array
    const QRectF inverter(w * 0.72, h * 0.5, w * 0.16, h * 0.26);
    p.setPen(QPen(QColor(60, 60, 60), 1.5));
    // The cable leaves at the right leg's x, at 0.66 h, and ends at the inverter's left side.
    p.drawLine(QPointF(b.x() + lift.x() * 0.5, h * 0.66), QPointF(inverter.left(), h * 0.66));
    QLinearGradient box(inverter.topLeft(), inverter.bottomLeft());
    box.setColorAt(0, QColor(250, 250, 250));
    box.setColorAt(1, QColor(200, 205, 210));
    p.setBrush(box);
    p.drawRoundedRect(inverter, 3, 3);
    QPainterPath wave;
    const double cy = inverter.center().y(), x0 = inverter.left() + inverter.width() * 0.2;
    const double span = inverter.width() * 0.6, amp = inverter.height() * 0.15;
    wave.moveTo(x0, cy);
    // Each half is a cubic with both control points at twice amp, so its middle reaches 1.5 amp:
    // (6 x 2 amp) / 8.
    wave.cubicTo(x0 + span * 0.25, cy - amp * 2, x0 + span * 0.25, cy - amp * 2, x0 + span * 0.5,
                 cy);
    wave.cubicTo(x0 + span * 0.75, cy + amp * 2, x0 + span * 0.75, cy + amp * 2, x0 + span, cy);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(20, 90, 170), 1.8));
    p.drawPath(wave);

    // a question mark badge: this is the help
    const QRectF badge(6, 6, h * 0.24, h * 0.24);
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(QColor(25, 80, 160));
    p.drawEllipse(badge);
    QFont font;
    font.setPixelSize(static_cast<int>(badge.height() * 0.72));
    font.setBold(true);
    p.setFont(font);
    p.drawText(badge, Qt::AlignCenter, QStringLiteral("?"));

    p.setPen(QColor(160, 170, 180));
    p.setBrush(Qt::NoBrush);
    // A grey frame inset half a pixel so its 1-pixel line stays inside the pixmap.
    p.drawRect(QRectF(0.5, 0.5, w - 1, h - 1));
    return pixmap;
}

}  // namespace juv::artwork
