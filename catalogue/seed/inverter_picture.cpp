/*
 * Turns a picture description of the form SHAPE WIDTHxHEIGHT into an InverterPicture, paints it
 * into an image and encodes that image as JPEG bytes. parsePictureColumn fills only the size and
 * the shape. drawInverter paints the background and hands the painter to one drawing routine per
 * shape. Each routine lays out its parts as fractions of the picture's width and height, so any
 * size from 32 to 2000 pixels gives the same drawing. The routines share helpers, and their call
 * order matters: later parts are painted over earlier ones, so shadows and connectors come before
 * the box that covers them.
 */
#include "catalogue/seed/inverter_picture.h"

#include <QBuffer>
#include <QFont>
#include <QLinearGradient>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace juv::seed {

namespace {

// The boxes are drawn in a light oblique view: the right side and the top recede
// up and to the right by `depth` and `depth * kRise`.
constexpr qreal kRise = 0.55;

// Colours shared by several shapes: the brand blue of bands, plates and lines, the two tones of
// the dark cover panel, the display screen and its text, and the cable connectors.
const QColor kBrandBlue(0x1d, 0x5c, 0xa8);
const QColor kPanelDark(0x25, 0x31, 0x40);
const QColor kPanelDarker(0x17, 0x1f, 0x29);
const QColor kLcd(0x9c, 0xd6, 0xc9);
const QColor kLcdText(0x14, 0x3a, 0x34);
const QColor kConnector(0x2b, 0x2d, 0x31);

// The size is rounded to whole pixels and kept at least 1, since a tiny area such as 0.4 px would
// otherwise round to 0.
QFont fontPx(qreal px, bool bold) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(px))));
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

// The C locale keeps a decimal point whatever the system locale is, and 'g' with 4 significant
// digits drops trailing zeros: 3.3 gives 3.3 kW, 5 gives 5 kW.
QString ratingText(double kw) { return QLocale::c().toString(kw, 'g', 4) + QStringLiteral(" kW"); }

// A vertical gradient from white at the top to light grey at the bottom, over the whole image.
void fillBackground(QPainter& p, const QSize& size) {
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0.0, QColor(0xff, 0xff, 0xff));
    g.setColorAt(0.75, QColor(0xf7, 0xf8, 0xfa));
    g.setColorAt(1.0, QColor(0xea, 0xed, 0xf0));
    p.fillRect(QRectF(QPointF(0, 0), QSizeF(size)), g);
}

// A soft shadow on the floor or the wall under a unit.
void drawShadow(QPainter& p, const QRectF& area) {
    // A round radial gradient as wide as the area is squashed to the area's height. Translating to
    // the centre, scaling y by height over width and translating back keeps the centre in place.
    // save and restore keep that transform out of later drawing.
    QRadialGradient g(area.center(), area.width() / 2);
    g.setColorAt(0.0, QColor(0, 0, 0, 70));
    g.setColorAt(0.7, QColor(0, 0, 0, 25));
    g.setColorAt(1.0, QColor(0, 0, 0, 0));
    p.save();
    p.translate(area.center());
    p.scale(1.0, area.height() / area.width());
    p.translate(-area.center());
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(area.center(), area.width() / 2, area.width() / 2);
    p.restore();
}

// Screen y grows downward, so the negative y moves the point up: a depth of 10 gives (10, -5.5).
QPointF recede(qreal depth) { return {depth, -depth * kRise}; }

// The four corners run round the face, along the front's right edge and its copy moved back by the
// depth.
QPolygonF sideFace(const QRectF& front, qreal depth) {
    const QPointF d = recede(depth);
    return QPolygonF(
        {front.topRight(), front.topRight() + d, front.bottomRight() + d, front.bottomRight()});
}

// Like sideFace, but along the top edge of the front.
QPolygonF topFace(const QRectF& front, qreal depth) {
    const QPointF d = recede(depth);
    return QPolygonF(
        {front.topLeft(), front.topLeft() + d, front.topRight() + d, front.topRight()});
}

// A box: front face with a soft vertical gradient, a lighter top, a darker side.
void drawBox(QPainter& p, const QRectF& front, qreal depth, const QColor& body) {
    // The side and the top are painted before the front, so the front's fill and edge lie over the
    // edges they share.
    const QPen edge(body.darker(165), 1.2);
    p.setPen(edge);
    QLinearGradient side(front.topRight(), front.topRight() + recede(depth));
    side.setColorAt(0, body.darker(128));
    side.setColorAt(1, body.darker(112));
    p.setBrush(side);
    p.drawPolygon(sideFace(front, depth));
    p.setBrush(body.lighter(108));
    p.drawPolygon(topFace(front, depth));
    QLinearGradient face(front.topLeft(), front.bottomLeft());
    face.setColorAt(0, body.lighter(106));
    face.setColorAt(1, body.darker(108));
    p.setBrush(face);
    p.drawRect(front);
}

// Cooling fins along the side face.
void drawSideFins(QPainter& p, const QRectF& front, qreal depth, int count) {
    // Fins sit at i/(count+1) of the depth, so five fins fall at 1/6 to 5/6. Each is kept 6% of
    // the front's height clear of the top and bottom corners.
    const QPointF d = recede(depth);
    p.setPen(QPen(QColor(0x6f, 0x76, 0x80), 1.4));
    for (int i = 1; i <= count; ++i) {
        const qreal f = static_cast<qreal>(i) / (count + 1);
        const QPointF top = front.topRight() + d * f + QPointF(0, front.height() * 0.06);
        const QPointF bottom = front.bottomRight() + d * f - QPointF(0, front.height() * 0.06);
        p.drawLine(top, bottom);
    }
}

// Ventilation slats, as a row of thin dark slots.
void drawLouvres(QPainter& p, const QRectF& area, int count) {
    // Each slot is 42% of its share of the height, centred in it, and never thinner than 1.5 px. A
    // height of 70 with 7 slots gives a pitch of 10 and slots of 4.2, each starting 2.9 into its
    // pitch.
    const qreal pitch = area.height() / count;
    const qreal slot = std::max<qreal>(1.5, pitch * 0.42);
    for (int i = 0; i < count; ++i) {
        const QRectF r(area.left(), area.top() + i * pitch + (pitch - slot) / 2, area.width(),
                       slot);
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, QColor(0x3a, 0x40, 0x48));
        g.setColorAt(1, QColor(0x8a, 0x92, 0x9c));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRoundedRect(r, slot / 2, slot / 2);
    }
}

// With withLine set, a 2 px bar runs from 4 px past the end of the text to the area's right edge.
// Its width is clamped to zero when the text fills the area.
void drawLogo(QPainter& p, const QRectF& area, const QColor& colour, bool withLine) {
    p.setPen(colour);
    p.setFont(fontPx(area.height() * 0.9, true));
    p.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("JUV"));
    if (withLine) {
        const QFontMetricsF metrics(fontPx(area.height() * 0.9, true));
        const qreal x = area.left() + metrics.horizontalAdvance(QStringLiteral("JUV")) + 4;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x4f, 0xa3, 0xe8));
        p.drawRect(QRectF(x, area.center().y() - 1, std::max<qreal>(0, area.right() - x), 2));
    }
}

// A dark bezel holds a screen inset on every side by 14% of the bezel's height. The line of text
// is set at half the screen's height.
void drawDisplay(QPainter& p, const QRectF& area, const QString& line) {
    p.setPen(QPen(QColor(0x0c, 0x10, 0x16), 1));
    p.setBrush(QColor(0x0c, 0x10, 0x16));
    p.drawRoundedRect(area, 3, 3);
    const QRectF screen = area.adjusted(area.height() * 0.14, area.height() * 0.14,
                                        -area.height() * 0.14, -area.height() * 0.14);
    QLinearGradient g(screen.topLeft(), screen.bottomRight());
    g.setColorAt(0, kLcd.lighter(112));
    g.setColorAt(1, kLcd.darker(108));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRect(screen);
    p.setPen(kLcdText);
    p.setFont(fontPx(screen.height() * 0.5, true));
    p.drawText(screen, Qt::AlignCenter, line);
}

// Status lights: run (green), grid (amber), fault (red, dark).
void drawLeds(QPainter& p, QPointF first, qreal step, bool vertical, qreal radius) {
    // The fault light is the dark one. first is the centre of the first light and step the
    // distance to the next, along x or, with vertical set, along y.
    const QColor colours[] = {QColor(0x3c, 0xd0, 0x5a), QColor(0xf2, 0xb1, 0x2c),
                              QColor(0x8c, 0x2a, 0x2a)};
    for (int i = 0; i < 3; ++i) {
        const QPointF c = first + (vertical ? QPointF(0, step * i) : QPointF(step * i, 0));
        // Each light's highlight sits up and to the left of its centre.
        QRadialGradient g(c - QPointF(radius * 0.3, radius * 0.3), radius * 1.3);
        g.setColorAt(0, colours[i].lighter(150));
        g.setColorAt(1, colours[i]);
        p.setPen(QPen(QColor(0x10, 0x10, 0x10), 1));
        p.setBrush(g);
        p.drawEllipse(c, radius, radius);
    }
}

// The model is set bold at 62% of the area's height and centred both ways.
void drawNamePlate(QPainter& p, const QRectF& area, const QString& model, const QColor& ink) {
    p.setPen(ink);
    p.setFont(fontPx(area.height() * 0.62, true));
    p.drawText(area, Qt::AlignCenter, model);
}

// A cable connector standing out of the bottom face: a short cylinder.
void drawPlug(QPainter& p, const QRectF& r, const QColor& colour, const QColor& collar) {
    // A horizontal gradient, light on the left and dark on the right, makes the rectangle look
    // round. An invalid colour such as QColor() leaves out the collar band; otherwise the band
    // sits 22% down and is 12% of the height tall.
    QLinearGradient g(r.topLeft(), r.topRight());
    g.setColorAt(0, colour.lighter(140));
    g.setColorAt(0.45, colour.lighter(115));
    g.setColorAt(1, colour.darker(140));
    p.setPen(QPen(colour.darker(180), 1));
    p.setBrush(g);
    p.drawRoundedRect(r, r.width() * 0.18, r.width() * 0.18);
    if (collar.isValid()) {
        p.setPen(Qt::NoPen);
        p.setBrush(collar);
        p.drawRect(QRectF(r.left(), r.top() + r.height() * 0.22, r.width(), r.height() * 0.12));
    }
}

// The connector row under a wall box: DC switch, DC plug pairs, a data port and the AC
// cable gland.
void drawBottomConnectors(QPainter& p, const QRectF& front, int dcPairs) {
    // Connectors are 16% of the front's height tall and start at its bottom edge, so they hang
    // below the box. Their width is the smaller of 5.5% of the front's width and 55% of their
    // height. The callers paint them before the box.
    const qreal h = front.height() * 0.16;
    const qreal w = std::min(front.width() * 0.055, h * 0.55);
    const qreal top = front.bottom();
    qreal x = front.left() + front.width() * 0.07;

    // DC switch: a black base with a red rotary handle.
    const QRectF base(x, top, w * 2.2, h * 0.45);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(0x22, 0x22, 0x24));
    p.drawRect(base);
    p.setBrush(QColor(0xc8, 0x2a, 0x24));
    p.drawRoundedRect(
        QRectF(base.left() + base.width() * 0.1, base.bottom() - 1, base.width() * 0.8, h * 0.35),
        3, 3);
    // x moves on past each part: 0.9 widths of gap after the switch, 1.45 between the plugs of a
    // pair and 1.9 after each pair.
    x = base.right() + w * 0.9;

    // Each pair is a red-collared plug followed by a blue-collared one, so two pairs give four
    // plugs.
    for (int pair = 0; pair < dcPairs; ++pair) {
        drawPlug(p, QRectF(x, top, w, h), kConnector, QColor(0xc0, 0x30, 0x30));
        x += w * 1.45;
        drawPlug(p, QRectF(x, top, w, h), kConnector, QColor(0x2f, 0x5f, 0xc0));
        x += w * 1.9;
    }
    // Data port.
    drawPlug(p, QRectF(x, top, w * 0.9, h * 0.55), QColor(0x55, 0x5a, 0x60), QColor());
    // AC gland, at the right.
    const qreal acW = w * 1.9;
    // The AC gland is placed from the right edge, 8% of the width in, whatever x has reached.
    drawPlug(p, QRectF(front.right() - front.width() * 0.08 - acW, top, acW, h * 0.8),
             QColor(0x7c, 0x82, 0x8a), QColor());
}

// A pill shape: the corner radius is half the width, and the gradient has a bright stripe down the
// middle.
void drawHandle(QPainter& p, const QRectF& r) {
    QLinearGradient g(r.topLeft(), r.topRight());
    g.setColorAt(0, QColor(0x9a, 0xa0, 0xa8));
    g.setColorAt(0.5, QColor(0xe8, 0xea, 0xee));
    g.setColorAt(1, QColor(0x6a, 0x70, 0x78));
    p.setPen(QPen(QColor(0x40, 0x44, 0x4a), 1));
    p.setBrush(g);
    p.drawRoundedRect(r, r.width() / 2, r.width() / 2);
}

void drawWarningSign(QPainter& p, const QRectF& r) {
    // The apex is at the top centre. The outline is at least 1.2 px wide, or 7% of the width on
    // larger signs, with round joins.
    const QPolygonF triangle({QPointF(r.center().x(), r.top()), r.bottomRight(), r.bottomLeft()});
    p.setPen(QPen(Qt::black, std::max<qreal>(1.2, r.width() * 0.07), Qt::SolidLine, Qt::RoundCap,
                  Qt::RoundJoin));
    p.setBrush(QColor(0xf7, 0xc7, 0x1d));
    p.drawPolygon(triangle);
    // Lightning bolt.
    const qreal w = r.width();
    const qreal h = r.height();
    const QPointF o = r.topLeft();
    // The bolt's seven points are fractions of the sign's rectangle, so the bolt scales with the
    // sign.
    const QPolygonF bolt({o + QPointF(w * 0.54, h * 0.32), o + QPointF(w * 0.40, h * 0.62),
                          o + QPointF(w * 0.51, h * 0.62), o + QPointF(w * 0.45, h * 0.86),
                          o + QPointF(w * 0.62, h * 0.54), o + QPointF(w * 0.51, h * 0.54),
                          o + QPointF(w * 0.58, h * 0.32)});
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawPolygon(bolt);
}

// A yellow ring of 1.45 times the radius sits behind a red button lit from the upper left.
void drawEmergencyStop(QPainter& p, const QPointF& c, qreal radius) {
    p.setPen(QPen(QColor(0x80, 0x66, 0x00), 1));
    p.setBrush(QColor(0xf5, 0xc8, 0x1a));
    p.drawEllipse(c, radius * 1.45, radius * 1.45);
    QRadialGradient g(c - QPointF(radius * 0.35, radius * 0.35), radius * 1.4);
    g.setColorAt(0, QColor(0xff, 0x6a, 0x5a));
    g.setColorAt(1, QColor(0xb0, 0x14, 0x10));
    p.setPen(QPen(QColor(0x60, 0x08, 0x08), 1));
    p.setBrush(g);
    p.drawEllipse(c, radius, radius);
}

// The dark front cover of the wall boxes with logo, display and status lights.
void drawCoverPanel(QPainter& p, const QRectF& panel, const InverterPicture& picture,
                    bool ledsBelow) {
    QLinearGradient g(panel.topLeft(), panel.bottomLeft());
    g.setColorAt(0, kPanelDark.lighter(125));
    g.setColorAt(0.5, kPanelDark);
    g.setColorAt(1, kPanelDarker);
    p.setPen(QPen(kPanelDarker, 1));
    p.setBrush(g);
    // The panel's corners are rounded by 4% of its width.
    const qreal radius = panel.width() * 0.04;
    p.drawRoundedRect(panel, radius, radius);
    // A faint reflection across the glass.
    QPainterPath gloss;
    // The reflection is a four-sided band in white at alpha 16. It runs from the top left corner
    // to 55% of the way along the top, then down to 25% along the bottom.
    gloss.moveTo(panel.topLeft() + QPointF(radius, 0));
    gloss.lineTo(panel.topLeft() + QPointF(panel.width() * 0.55, 0));
    gloss.lineTo(panel.topLeft() + QPointF(panel.width() * 0.25, panel.height()));
    gloss.lineTo(panel.bottomLeft() + QPointF(radius, 0));
    gloss.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 16));
    p.drawPath(gloss);

    // Panel layout: 8% padding at the sides, the logo band 8% down and 16% of the height tall, and
    // the display 38% down.
    const qreal pad = panel.width() * 0.08;
    const QRectF logo(panel.left() + pad, panel.top() + panel.height() * 0.08,
                      panel.width() - 2 * pad, panel.height() * 0.16);
    drawLogo(p, logo, Qt::white, true);

    // With the lights below, the display takes 72% of the width; with them beside it, 56% leaves
    // room on the right. Its height is the smaller of 30% of the panel's height and 45% of the
    // display's width.
    const qreal displayW = panel.width() * (ledsBelow ? 0.72 : 0.56);
    const QRectF display(panel.left() + pad, panel.top() + panel.height() * 0.38, displayW,
                         std::min(panel.height() * 0.30, displayW * 0.45));
    drawDisplay(p, display, ratingText(picture.ratingKw));
    // The lights' radius is 2.8% of the panel's width, at least 2.5 px.
    const qreal led = std::max<qreal>(2.5, panel.width() * 0.028);
    if (ledsBelow) {
        drawLeds(p, QPointF(display.left() + led, display.bottom() + panel.height() * 0.12),
                 led * 3.2, false, led);
    } else {
        // Beside the display, the first light's centre is 7 radii left of the padding. With a step
        // of 3.2 radii, the third light's centre ends 0.6 radii short of the padding.
        drawLeds(p, QPointF(panel.right() - pad - led * 7, display.center().y()), led * 3.2, false,
                 led);
    }
}

void drawWallBox(QPainter& p, const InverterPicture& picture) {
    const qreal W = picture.size.width();
    const qreal H = picture.size.height();
    const qreal depth = W * 0.085;
    const QRectF front(W * 0.08, H * 0.2, W * 0.74, H * 0.56);
    drawShadow(p, QRectF(front.left() + W * 0.04, front.bottom() + H * 0.10, front.width() + depth,
                         H * 0.07));
    drawBottomConnectors(p, front, picture.dcInputs);
    drawBox(p, front, depth, QColor(0xe2, 0xe5, 0xe9));
    drawSideFins(p, front, depth, 5);
    // The cover panel leaves the lowest 36% of the front free for the nameplate and the line.
    const QRectF panel = front.adjusted(W * 0.035, H * 0.04, -W * 0.035, -front.height() * 0.36);
    drawCoverPanel(p, panel, picture, false);
    drawNamePlate(p,
                  QRectF(front.left(), panel.bottom() + front.height() * 0.06, front.width(),
                         front.height() * 0.14),
                  picture.model, QColor(0x3a, 0x44, 0x50));
    p.setPen(QPen(kBrandBlue, 2));
    p.drawLine(QPointF(front.left() + W * 0.1, front.bottom() - front.height() * 0.07),
               QPointF(front.right() - W * 0.1, front.bottom() - front.height() * 0.07));
}

// The slim wall box has no fins. A blue band covers the left 6% of the front, and the panel starts
// 14% in to clear it. A small label goes under the nameplate.
void drawSlimWallBox(QPainter& p, const InverterPicture& picture) {
    const qreal W = picture.size.width();
    const qreal H = picture.size.height();
    const qreal depth = W * 0.09;
    const QRectF front(W * 0.14, H * 0.11, W * 0.66, H * 0.70);
    drawShadow(p, QRectF(front.left() + W * 0.02, front.bottom() + H * 0.08, front.width() + depth,
                         H * 0.06));
    drawBottomConnectors(p, front, picture.dcInputs);
    drawBox(p, front, depth, QColor(0xf1, 0xf2, 0xf4));
    // Blue band down the left edge.
    p.setPen(Qt::NoPen);
    p.setBrush(kBrandBlue);
    p.drawRect(QRectF(front.left(), front.top(), front.width() * 0.06, front.height()));
    const QRectF panel(front.left() + front.width() * 0.14, front.top() + front.height() * 0.07,
                       front.width() * 0.76, front.height() * 0.48);
    drawCoverPanel(p, panel, picture, true);
    drawNamePlate(p,
                  QRectF(panel.left(), panel.bottom() + front.height() * 0.06, panel.width(),
                         front.height() * 0.09),
                  picture.model, QColor(0x3a, 0x44, 0x50));
    p.setPen(QColor(0x7a, 0x84, 0x90));
    p.setFont(fontPx(front.height() * 0.045, false));
    p.drawText(QRectF(panel.left(), panel.bottom() + front.height() * 0.16, panel.width(),
                      front.height() * 0.07),
               Qt::AlignCenter, QStringLiteral("Transformerless"));
}

// The tall wall box: six fins, the cover panel over the top 38% of the front, and seven louvre
// slots between 66% and 88% of its height.
void drawTallWallBox(QPainter& p, const InverterPicture& picture) {
    const qreal W = picture.size.width();
    const qreal H = picture.size.height();
    const qreal depth = W * 0.10;
    const QRectF front(W * 0.12, H * 0.10, W * 0.68, H * 0.72);
    drawShadow(p, QRectF(front.left() + W * 0.02, front.bottom() + H * 0.075, front.width() + depth,
                         H * 0.05));
    drawBottomConnectors(p, front, picture.dcInputs);
    drawBox(p, front, depth, QColor(0xdf, 0xe2, 0xe6));
    drawSideFins(p, front, depth, 6);
    const QRectF panel(front.left() + front.width() * 0.08, front.top() + front.height() * 0.05,
                       front.width() * 0.84, front.height() * 0.38);
    drawCoverPanel(p, panel, picture, true);
    drawNamePlate(p,
                  QRectF(panel.left(), panel.bottom() + front.height() * 0.04, panel.width(),
                         front.height() * 0.07),
                  picture.model, QColor(0x3a, 0x44, 0x50));
    drawLouvres(p,
                QRectF(front.left() + front.width() * 0.15, front.top() + front.height() * 0.66,
                       front.width() * 0.70, front.height() * 0.22),
                7);
}

// The floor cabinet has no bottom connectors. It stands on a dark plinth 3.5% of the picture's
// height tall, painted before the body.
void drawCabinet(QPainter& p, const InverterPicture& picture) {
    const qreal W = picture.size.width();
    const qreal H = picture.size.height();
    const qreal depth = W * 0.14;
    const QRectF front(W * 0.10, H * 0.10, W * 0.66, H * 0.74);
    const QRectF plinth(front.left(), front.bottom(), front.width(), H * 0.035);
    drawShadow(p, QRectF(front.left() - W * 0.04, plinth.bottom() - H * 0.02,
                         front.width() + depth + W * 0.08, H * 0.06));
    drawBox(p, plinth, depth, QColor(0x3c, 0x41, 0x47));
    const QColor body(0xd9, 0xdb, 0xd6);
    drawBox(p, front, depth, body);
    // Side louvres.
    p.save();
    p.setPen(QPen(body.darker(170), 1.2));
    const QPointF d = recede(depth);
    // Eight louvre lines cross the side face, each from 20% to 80% of the depth, starting 60% down
    // the front in steps of 3.5%. save and restore keep the pen change local.
    for (int i = 0; i < 8; ++i) {
        const qreal y = front.top() + front.height() * (0.60 + 0.035 * i);
        p.drawLine(QPointF(front.right() + d.x() * 0.2, y + d.y() * 0.2),
                   QPointF(front.right() + d.x() * 0.8, y + d.y() * 0.8));
    }
    p.restore();
    // Door seam and handle.
    const QRectF door = front.adjusted(W * 0.025, H * 0.012, -W * 0.025, -H * 0.012);
    p.setPen(QPen(body.darker(150), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(door);
    drawHandle(p, QRectF(door.right() - W * 0.06, door.top() + door.height() * 0.42, W * 0.028,
                         door.height() * 0.14));
    // Brand band across the top of the door.
    const QRectF band(door.left(), door.top(), door.width(), door.height() * 0.075);
    // The brand band spans the top 7.5% of the door. The logo inside it leaves 30% of the door's
    // width free on the right.
    p.setPen(Qt::NoPen);
    p.setBrush(kBrandBlue);
    p.drawRect(band);
    drawLogo(p,
             band.adjusted(door.width() * 0.08, band.height() * 0.15, -door.width() * 0.3,
                           -band.height() * 0.15),
             Qt::white, false);
    // Control area: display, lights and the DC isolator.
    const QRectF display(door.left() + door.width() * 0.12, door.top() + door.height() * 0.12,
                         door.width() * 0.62, door.height() * 0.10);
    drawDisplay(p, display, ratingText(picture.ratingKw));
    // Here the lights scale with the picture's width, at least 2.5 px.
    const qreal led = std::max<qreal>(2.5, W * 0.014);
    drawLeds(p, QPointF(display.left() + led, display.bottom() + door.height() * 0.04), led * 3.4,
             false, led);
    drawNamePlate(p,
                  QRectF(door.left(), door.top() + door.height() * 0.30, door.width() * 0.86,
                         door.height() * 0.05),
                  picture.model, QColor(0x33, 0x3b, 0x45));
    // Both sides of the warning sign come from the door's width, so its shape does not change with
    // the picture's height.
    drawWarningSign(p, QRectF(door.left() + door.width() * 0.36, door.top() + door.height() * 0.41,
                              door.width() * 0.16, door.width() * 0.14));
    drawLouvres(p,
                QRectF(door.left() + door.width() * 0.14, door.top() + door.height() * 0.64,
                       door.width() * 0.58, door.height() * 0.28),
                10);
}

// The central inverter has 3 bays from 400 kW on and 2 below. Plinth, body and roof are painted in
// that order; the roof is a slab slightly wider than the body on each side.
void drawCentral(QPainter& p, const InverterPicture& picture) {
    const qreal W = picture.size.width();
    const qreal H = picture.size.height();
    const int bays = picture.ratingKw >= 400 ? 3 : 2;
    const qreal depth = W * 0.13;
    const QRectF front(W * 0.05, H * 0.22, W * 0.78, H * 0.56);
    const QRectF plinth(front.left(), front.bottom(), front.width(), H * 0.03);
    const QRectF roof(front.left() - W * 0.012, front.top() - H * 0.022, front.width() + W * 0.024,
                      H * 0.022);
    drawShadow(p, QRectF(front.left() - W * 0.03, plinth.bottom() - H * 0.02,
                         front.width() + depth + W * 0.06, H * 0.06));
    drawBox(p, plinth, depth, QColor(0x3c, 0x41, 0x47));
    const QColor body(0xdc, 0xde, 0xda);
    drawBox(p, front, depth, body);
    drawBox(p, roof, depth, QColor(0xc8, 0xcb, 0xc6));
    // Side louvres.
    p.save();
    p.setPen(QPen(body.darker(170), 1.2));
    const QPointF d = recede(depth);
    for (int i = 0; i < 10; ++i) {
        const qreal y = front.top() + front.height() * (0.55 + 0.04 * i);
        p.drawLine(QPointF(front.right() + d.x() * 0.2, y + d.y() * 0.2),
                   QPointF(front.right() + d.x() * 0.8, y + d.y() * 0.8));
    }
    p.restore();

    // The front is split into equal bays, each with an inset door, a handle and louvres at top and
    // bottom. Only the first bay holds the display, the lights and the emergency stop, and only
    // the second holds the warning sign; a third bay has neither.
    const qreal bayW = front.width() / bays;
    for (int b = 0; b < bays; ++b) {
        const QRectF door(front.left() + b * bayW + W * 0.008, front.top() + H * 0.008,
                          bayW - W * 0.016, front.height() - H * 0.016);
        p.setPen(QPen(body.darker(150), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(door);
        drawHandle(p, QRectF(door.right() - door.width() * 0.14, door.top() + door.height() * 0.40,
                             door.width() * 0.06, door.height() * 0.16));
        drawLouvres(p,
                    QRectF(door.left() + door.width() * 0.14, door.top() + door.height() * 0.68,
                           door.width() * 0.62, door.height() * 0.26),
                    9);
        drawLouvres(p,
                    QRectF(door.left() + door.width() * 0.14, door.top() + door.height() * 0.05,
                           door.width() * 0.62, door.height() * 0.10),
                    3);
        if (b == 0) {
            const QRectF display(door.left() + door.width() * 0.12,
                                 door.top() + door.height() * 0.20, door.width() * 0.66,
                                 door.height() * 0.11);
            drawDisplay(p, display, ratingText(picture.ratingKw));
            const qreal led = std::max<qreal>(2.5, door.width() * 0.04);
            drawLeds(p, QPointF(display.left() + led, display.bottom() + door.height() * 0.05),
                     led * 3.2, false, led);
            drawEmergencyStop(
                p, QPointF(door.left() + door.width() * 0.32, door.top() + door.height() * 0.52),
                door.width() * 0.07);
        } else if (b == 1) {
            drawWarningSign(
                p, QRectF(door.left() + door.width() * 0.3, door.top() + door.height() * 0.22,
                          door.width() * 0.3, door.width() * 0.26));
        }
    }
    // Brand plate above the roof.
    const QRectF plate(front.left() + front.width() * 0.03, roof.top() - H * 0.062,
                       front.width() * 0.94, H * 0.06);
    // The plate sits just above the roof, with the logo at its left and the model right-aligned.
    p.setPen(Qt::NoPen);
    p.setBrush(kBrandBlue);
    p.drawRoundedRect(plate, 3, 3);
    drawLogo(p,
             plate.adjusted(plate.width() * 0.04, plate.height() * 0.18, 0, -plate.height() * 0.18),
             Qt::white, false);
    p.setPen(Qt::white);
    p.setFont(fontPx(plate.height() * 0.5, true));
    p.drawText(plate.adjusted(0, 0, -plate.width() * 0.04, 0), Qt::AlignRight | Qt::AlignVCenter,
               picture.model);
}

}  // namespace

// simplified() collapses runs of whitespace. The text must then split into exactly two words, and
// the second must split into two numbers on a lowercase x. cabinet 400x500 gives a cabinet of 400
// by 500 pixels, while 400X500 or a side under 32 or over 2000 throws. The size is checked before
// the shape, and the shape name must match exactly. Only the size and the shape are set here.
InverterPicture parsePictureColumn(const QString& column) {
    const QStringList parts = column.simplified().split(u' ');
    const QStringList size = parts.size() == 2 ? parts[1].split(u'x') : QStringList();
    bool wOk = false;
    bool hOk = false;
    const int w = size.size() == 2 ? size[0].toInt(&wOk) : 0;
    const int h = size.size() == 2 ? size[1].toInt(&hOk) : 0;
    if (!wOk || !hOk || w < 32 || h < 32 || w > 2000 || h > 2000) {
        throw std::invalid_argument("picture \"" + column.toStdString() +
                                    "\" is not \"SHAPE WIDTHxHEIGHT\"");
    }
    InverterPicture picture;
    picture.size = QSize(w, h);
    const QString& shape = parts[0];
    if (shape == u"wall") {
        picture.shape = InverterShape::Wall;
    } else if (shape == u"wall-slim") {
        picture.shape = InverterShape::WallSlim;
    } else if (shape == u"wall-tall") {
        picture.shape = InverterShape::WallTall;
    } else if (shape == u"cabinet") {
        picture.shape = InverterShape::Cabinet;
    } else if (shape == u"central") {
        picture.shape = InverterShape::Central;
    } else {
        throw std::invalid_argument("picture shape \"" + shape.toStdString() + "\" is unknown");
    }
    return picture;
}

QImage drawInverter(const InverterPicture& picture) {
    // Format_RGB32 has no alpha, which JPEG cannot store anyway. The image starts uninitialised,
    // and fillBackground paints every pixel before any shape is drawn.
    QImage image(picture.size, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    fillBackground(p, picture.size);
    // Each InverterShape that parsePictureColumn can produce has its own case.
    switch (picture.shape) {
        case InverterShape::Wall:
            drawWallBox(p, picture);
            break;
        case InverterShape::WallSlim:
            drawSlimWallBox(p, picture);
            break;
        case InverterShape::WallTall:
            drawTallWallBox(p, picture);
            break;
        case InverterShape::Cabinet:
            drawCabinet(p, picture);
            break;
        case InverterShape::Central:
            drawCentral(p, picture);
            break;
    }
    // The painter is ended before the image is returned, so all drawing has gone into it.
    p.end();
    return image;
}

// The bytes grow inside the buffer as the image is saved as JPEG at quality 92. A failed save
// throws std::runtime_error rather than returning empty bytes.
QByteArray jpegBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPG", 92)) {
        throw std::runtime_error("JPEG encoding failed (is Qt's jpeg image plugin installed?)");
    }
    return bytes;
}

}  // namespace juv::seed
