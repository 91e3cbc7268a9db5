// The fixed pictures of the report. All measures are millimetres inside the
// field. Words in the pictures are drawn as outlines: they are pictures, not
// text of the report, and a PDF reader does not pick them up as text.
#include "report/report_artwork.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>

namespace juv {

namespace {

const QColor kFrameGreen(0x1e, 0x5b, 0x2e);
const QColor kTitleBlue(0x1a, 0x4f, 0xa8);
const QColor kLogoBlue(0x13, 0x40, 0x7a);
const QColor kSunOrange(0xf3, 0x9c, 0x12);
const QColor kWire(0x40, 0x40, 0x40);
const QColor kPanelEdge(0x1d, 0x35, 0x57);
const QColor kPoleBrown(0x7a, 0x52, 0x30);

// The sketch's line runs at this height through the inverter and the meter.
constexpr double kLineY = 23.5;

// Round joins and caps keep polylines and line ends from showing square corners at these small
// widths.
QPen pen(const QColor& colour, double width) {
    QPen p(colour, width);
    p.setJoinStyle(Qt::RoundJoin);
    p.setCapStyle(Qt::RoundCap);
    return p;
}

// The word is laid out at 48 pt with its baseline at y = 0. Only its shape matters, because
// drawWord rescales it into the box; Liberation Sans is used where Arial is missing.
QPainterPath wordOutline(const QString& word, bool italic) {
    QFont font;
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    font.setPointSizeF(48);
    font.setBold(true);
    font.setItalic(italic);
    QPainterPath path;
    path.addText(0, 0, font, word);
    return path;
}

// A word as an outline, left-aligned in `box`. It takes the size at which
// `sizing` just fits the box, so that words sized alike share one letter height
// and one baseline.
void drawWord(QPainter& painter, const QString& word, const QString& sizing, const QRectF& box,
              const QColor& colour, bool italic) {
    const QPainterPath path = wordOutline(word, italic);
    const QRectF fit = wordOutline(sizing, italic).boundingRect();
    // An empty outline (an empty word, or a font with no glyphs) draws nothing, and an empty
    // sizing box would make the scale below a division by zero.
    if (path.isEmpty() || fit.isEmpty()) return;
    // The scale makes the sizing word fit both ways. For example, a 40 x 4.8 box and a 200 x 40
    // outline give min(0.2, 0.12) = 0.12, so the height decides.
    const double scale = std::min(box.width() / fit.width(), box.height() / fit.height());
    // Qt's in-place translate and scale act on points in reverse order. A point maps to ((x - path
    // left) * scale + box left, (y - fit centre) * scale + box centre y). The word's own left edge
    // lands on the box's left, while the vertical offset comes from the sizing word alone.
    QTransform t;
    t.translate(box.left(), box.center().y());
    t.scale(scale, scale);
    t.translate(-path.boundingRect().left(), -fit.center().y());
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPath(t.map(path));
}

// The block titles share the size of the longest of them.
void drawTitle(QPainter& painter, const QString& word, const QSizeF& size) {
    // The band runs from 0.6 to 5.4 mm. Sizing every title by "PV-generator", the longest, gives
    // all three the same letter height.
    drawWord(painter, word, QStringLiteral("PV-generator"), QRectF(0, 0.6, size.width(), 4.8),
             kTitleBlue, true);
}

void drawRoundedFrame(QPainter& painter, const QSizeF& size) {
    painter.setPen(pen(kFrameGreen, 0.6));
    painter.setBrush(Qt::NoBrush);
    // The 0.5 mm inset keeps the 0.6 mm pen, which reaches 0.3 mm on each side of its path, inside
    // the field.
    painter.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 4, 4);
}

void drawLogo(QPainter& painter, const QSizeF& size) {
    // Eight rays, 45 degrees apart, run from radius 2.5 to 3.3 around a disc of radius 1.9,
    // leaving a 0.6 mm gap. At x = 3.5 they span 0.2 to 6.8 mm, clear of the word, which starts at
    // 7.6.
    const QPointF sun(3.5, size.height() / 2);
    painter.setPen(pen(kSunOrange, 0.35));
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4;
        painter.drawLine(sun + QPointF(2.5 * std::cos(a), 2.5 * std::sin(a)),
                         sun + QPointF(3.3 * std::cos(a), 3.3 * std::sin(a)));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(kSunOrange);
    painter.drawEllipse(sun, 1.9, 1.9);
    drawWord(painter, QStringLiteral("JUV"), QStringLiteral("JUV"),
             QRectF(7.6, 0.6, size.width() - 8, 5.2), kLogoBlue, false);
    painter.setBrush(kFrameGreen);
    // The underline is 0.45 mm thick, sits 0.9 mm above the bottom edge and runs as wide as the
    // word's box.
    painter.drawRect(QRectF(7.6, size.height() - 0.9, size.width() - 8, 0.45));
}

void drawPvFrame(QPainter& painter, const QSizeF& size) {
    drawRoundedFrame(painter, size);
    // The divider parts the summary from the string columns.
    painter.setPen(pen(kFrameGreen, 0.45));
    // The divider sits at a fixed 46 mm, whatever the field's width.
    painter.drawLine(QPointF(46, 0.5), QPointF(46, size.height() - 0.5));
}

// A tilted module array seen from the front, with its stand.
void drawPvArray(QPainter& painter, const QRectF& r) {
    // The top edge starts skew mm to the right and the bottom edge ends skew mm short, so the face
    // is a parallelogram leaning right.
    constexpr double skew = 4;
    const QPolygonF face{{r.left() + skew, r.top()},
                         {r.right(), r.top()},
                         {r.right() - skew, r.bottom()},
                         {r.left(), r.bottom()}};
    painter.setPen(pen(kPanelEdge, 0.3));
    // The legs are drawn before the face, so the face painted afterwards covers where they meet
    // it.
    painter.drawLine(QPointF(r.left() + 5, r.bottom()), QPointF(r.left() + 5, r.bottom() + 2.5));
    painter.drawLine(QPointF(r.right() - 7, r.bottom()), QPointF(r.right() - 7, r.bottom() + 2.5));
    QLinearGradient fill(r.topLeft(), r.bottomRight());
    fill.setColorAt(0, QColor(0x4f, 0x86, 0xd1));
    fill.setColorAt(1, QColor(0x24, 0x4f, 0x91));
    painter.setBrush(fill);
    painter.drawPolygon(face);
    // Module joints: four columns, two rows.
    painter.setPen(pen(Qt::white, 0.22));
    for (int i = 1; i < 4; ++i) {
        const double f = i / 4.0;
        // Each joint line runs at the same slant as the side edges. With r from 8 to 38 mm and f =
        // 0.5, it runs from x = 8 + 4 + 13 = 25 at the top to 8 + 13 = 21 at the bottom.
        painter.drawLine(QPointF(r.left() + skew + f * (r.width() - skew), r.top()),
                         QPointF(r.left() + f * (r.width() - skew), r.bottom()));
    }
    // The row joint runs from halfway down one slanted edge to halfway down the other.
    painter.drawLine(QPointF(r.left() + skew / 2, r.center().y()),
                     QPointF(r.right() - skew / 2, r.center().y()));
}

void drawUtilityPole(QPainter& painter, double x, double height) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(kPoleBrown);
    // The pole runs from y = 6 down to the ground line at `height`, with the crossarm at y = 8 and
    // three insulators resting on it.
    painter.drawRect(QRectF(x - 0.8, 6, 1.6, height - 6));
    painter.drawRect(QRectF(x - 7, 8, 14, 1.1));
    painter.setBrush(QColor(0x9a, 0xa3, 0xab));
    for (double dx : {-6.0, 0.0, 6.0}) painter.drawRect(QRectF(x + dx - 0.5, 6.6, 1.0, 1.4));
    // Ground.
    painter.setPen(pen(QColor(0x55, 0x55, 0x55), 0.3));
    painter.drawLine(QPointF(x - 8, height), QPointF(x + 8, height));
    // The hatching starts every 2 mm from x - 7 to x + 7, which gives eight short strokes slanting
    // down to the left.
    for (double gx = x - 7; gx <= x + 7; gx += 2)
        painter.drawLine(QPointF(gx, height), QPointF(gx - 1, height + 1));
}

void drawThermometer(QPainter& painter, const QPointF& bulb) {
    painter.setPen(pen(QColor(0x55, 0x55, 0x55), 0.25));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(bulb.x() - 0.8, bulb.y() - 10, 1.6, 10), 0.8, 0.8);
    painter.setBrush(QColor(0xd0, 0x21, 0x21));
    painter.drawEllipse(bulb, 1.5, 1.5);
    painter.setPen(Qt::NoPen);
    // The brush is still the bulb's red. The column runs from 6.5 to 0.5 mm above the bulb's
    // centre, so it joins the bulb.
    painter.drawRect(QRectF(bulb.x() - 0.3, bulb.y() - 6.5, 0.6, 6));
}

void drawSystemSketch(QPainter& painter, const QSizeF& size) {
    drawRoundedFrame(painter, size);

    // The arrays' centres sit at y = 11.5 and 33.5 mm, and the main line at kLineY = 23.5 leaves
    // the vertical lead between them.
    const QRectF upper(8, 6, 30, 11), lower(8, 28, 30, 11);
    constexpr double junction = 46, poleX = 178;
    // Each array's lead leaves the middle of its right edge.
    painter.setPen(pen(kWire, 0.5));
    painter.setBrush(Qt::NoBrush);
    // The leads start 2 mm inside each array and are drawn before the arrays, so the panels cover
    // their ends and the wire seems to come from under them.
    painter.drawPolyline(QPolygonF{{upper.right() - 2, upper.center().y()},
                                   {junction, upper.center().y()},
                                   {junction, lower.center().y()},
                                   {lower.right() - 2, lower.center().y()}});
    painter.setPen(pen(kWire, 0.6));
    painter.drawLine(QPointF(junction, kLineY), QPointF(poleX, kLineY));
    painter.setPen(Qt::NoPen);
    painter.setBrush(kWire);
    painter.drawEllipse(QPointF(junction, kLineY), 0.8, 0.8);
    painter.drawEllipse(QPointF(poleX, kLineY), 0.8, 0.8);

    drawPvArray(painter, upper);
    drawPvArray(painter, lower);
    // The pole's ground line at y = 54 and the thermometer's bulb at y = 58.5 are fixed, so the
    // sketch assumes a field about 60 mm tall.
    drawUtilityPole(painter, poleX, 54);
    drawThermometer(painter, QPointF(8, 58.5));
}

// Stands in for the product picture until the chosen model's picture replaces it.
void drawGenericInverter(QPainter& painter, const QSizeF& size) {
    const QRectF body(3.5, 3, size.width() - 7, size.height() - 7);
    painter.setPen(pen(QColor(0x44, 0x44, 0x44), 0.35));
    painter.setBrush(QColor(0x44, 0x44, 0x44));
    // The three feet hang 1.3 mm below the body, and the body drawn after them covers their tops.
    for (double x : {body.left() + 3.5, body.center().x(), body.right() - 3.5})
        painter.drawEllipse(QPointF(x, body.bottom() + 1.3), 0.9, 0.9);
    QLinearGradient shade(body.topLeft(), body.topRight());
    shade.setColorAt(0, QColor(0xf2, 0xf4, 0xf7));
    shade.setColorAt(1, QColor(0xc9, 0xcf, 0xd6));
    painter.setPen(pen(QColor(0x5a, 0x62, 0x70), 0.35));
    painter.setBrush(shade);
    painter.drawRoundedRect(body, 1.5, 1.5);
    painter.setBrush(QColor(0x1f, 0x3b, 0x4d));
    painter.drawRect(QRectF(body.left() + 2.5, body.top() + 4.5, body.width() - 5, 5));
    painter.setPen(Qt::NoPen);
    const QColor leds[] = {QColor(0x2e, 0xa0, 0x43), QColor(0xf0, 0xb4, 0x1c),
                           QColor(0xd0, 0x21, 0x21)};
    for (int i = 0; i < 3; ++i) {
        painter.setBrush(leds[i]);
        painter.drawEllipse(QPointF(body.center().x() + (i - 1) * 3, body.top() + 13), 0.7, 0.7);
    }
    painter.setPen(pen(QColor(0x8a, 0x93, 0x9e), 0.3));
    // The vent lines are 2 mm apart, starting 18 mm below the top and stopping while y is still
    // more than 2 mm above the bottom.
    for (double y = body.top() + 18; y < body.bottom() - 2; y += 2)
        painter.drawLine(QPointF(body.left() + 2.5, y), QPointF(body.right() - 2.5, y));
}

void drawEnergyMeter(QPainter& painter, const QSizeF& size) {
    const QRectF body(1, 0.5, size.width() - 2, size.height() - 1);
    painter.setPen(pen(QColor(0x44, 0x44, 0x44), 0.35));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(body, 1.2, 1.2);
    painter.setBrush(QColor(0x22, 0x22, 0x22));
    const QRectF display(body.left() + 1.3, body.top() + 1.5, body.width() - 2.6, 2.8);
    painter.drawRect(display);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x7c, 0xe0, 0x7c));
    // The five digit cells have a 1.35 mm pitch and are 0.9 mm wide, so they reach 6.8 mm into the
    // display from its left edge.
    for (int i = 0; i < 5; ++i)
        painter.drawRect(QRectF(display.left() + 0.5 + i * 1.35, display.top() + 0.6, 0.9, 1.6));
    painter.setBrush(QColor(0x88, 0x88, 0x88));
    painter.drawRect(QRectF(body.left() + 2, body.top() + 5.8, body.width() - 4, 0.8));
    painter.setBrush(QColor(0xd0, 0x21, 0x21));
    painter.drawEllipse(QPointF(body.center().x(), body.top() + 8.3), 0.55, 0.55);
}

}  // namespace

void drawArtwork(QPainter& painter, Artwork artwork, const QSizeF& size, const QString& title) {
    // `title` is used only by the three title cases. When it is empty, the designed English word
    // is drawn instead.
    const auto titled = [&](const char* designed) {
        return title.isEmpty() ? QString::fromLatin1(designed) : title;
    };
    // The save and restore keep the antialiasing hint and the helpers' pens and brushes from
    // reaching the caller; Artwork::None paints nothing between them.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    switch (artwork) {
        case Artwork::None:
            break;
        case Artwork::Logo:
            drawLogo(painter, size);
            break;
        case Artwork::PvFrame:
            drawPvFrame(painter, size);
            break;
        case Artwork::PvGeneratorTitle:
            drawTitle(painter, titled("PV-generator"), size);
            break;
        case Artwork::PvModulesTitle:
            drawTitle(painter, titled("PV-Modules"), size);
            break;
        case Artwork::InverterFrame:
            drawRoundedFrame(painter, size);
            break;
        case Artwork::InverterTitle:
            drawTitle(painter, titled("Inverter"), size);
            break;
        case Artwork::SystemSketch:
            drawSystemSketch(painter, size);
            break;
        case Artwork::GenericInverter:
            drawGenericInverter(painter, size);
            break;
        case Artwork::EnergyMeter:
            drawEnergyMeter(painter, size);
            break;
    }
    painter.restore();
}

}  // namespace juv
