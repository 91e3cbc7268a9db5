/*
 * Paints the wiring picture at a fixed size from absolute coordinates. For each of the three
 * strings that has modules, it draws a lettered badge, one or two rows of five module boxes with a
 * dotted gap standing for the modules left out, and a cable bent into its own point on the
 * inverter; the inverter box and the grid symbol come last. setCounts stores the counts, moves the
 * series label under the drawn rows and schedules a repaint. placeSeries moves nothing until
 * placeLabels has stored that string's series label.
 */
#include "ui/string_diagram.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace juv {

namespace {
// The widget's fixed size, returned by sizeHint; the fixed size policy keeps layouts from
// stretching it, so the absolute coordinates below stay inside it.
constexpr int kWidth = 360, kHeight = 282;
// Bands start at 4, 96 and 188, so string C's band ends at 280, inside the height of 282.
constexpr int kBand = 92;  // height of one string's band
// kModules is the number of boxes drawn per row, whatever the real number of modules per string.
constexpr int kModulesLeft = 30, kModuleW = 22, kModuleH = 13, kModules = 5;
constexpr int kArrayTop = 22;  // modules below the parallel label
constexpr int kLabelHeight = 17;
// Left 236, top 86, 64 wide and 104 high; the cables and the grid line are placed against its
// edges.
const QRect kInverter(236, 86, 64, 104);
}  // namespace

StringDiagram::StringDiagram(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize StringDiagram::sizeHint() const { return {kWidth, kHeight}; }

// Index 2 gives 4 + 2 * 92 = 188.
int StringDiagram::bandTop(int index) { return 4 + index * kBand; }

void StringDiagram::placeLabels(int index, QLabel* parallel, QLabel* series) {
    const int top = bandTop(index);
    for (QLabel* label : {parallel, series}) {
        label->setParent(this);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    parallel->setGeometry(kModulesLeft, top + 2, 190, kLabelHeight);
    series_[index] = series;
    placeSeries(index);
}

// Right under the string's modules: one row or two.
void StringDiagram::placeSeries(int index) {
    if (series_[index] == nullptr) return;
    // A string with no drawn rows still places its label as if one row were drawn.
    const int rows = std::max(1, drawnRows(index));
    // String A with two rows: 4 + 22 + 2 * 13 + 4 = 56, so the series label starts at 58.
    const int arrayBottom = bandTop(index) + kArrayTop + rows * kModuleH + (rows - 1) * 4;
    series_[index]->setGeometry(kModulesLeft, arrayBottom + 2, 190, kLabelHeight);
}

void StringDiagram::setCounts(int index, int parallel, int perString) {
    // Indices outside 0 to 2 are ignored; unchanged counts skip both the move and the repaint.
    if (index < 0 || index > 2) return;
    if (parallel_[index] == parallel && perString_[index] == perString) return;
    parallel_[index] = parallel;
    perString_[index] = perString;
    placeSeries(index);
    update();
}

int StringDiagram::drawnRows(int index) const {
    if (index < 0 || index > 2 || parallel_[index] <= 0 || perString_[index] <= 0) return 0;
    // Any parallel count above one is drawn as the same two rows.
    return parallel_[index] == 1 ? 1 : 2;
}

void StringDiagram::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), palette().color(QPalette::Base));
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(QRectF(0.5, 0.5, width() - 1, height() - 1));

    const QColor cable(70, 70, 70);
    QLinearGradient cell(0, 0, 0, kModuleH);
    cell.setColorAt(0, QColor(70, 110, 200));
    cell.setColorAt(1, QColor(20, 45, 120));

    // A string with no drawn rows gets no badge, no modules and no cable.
    for (int s = 0; s < 3; ++s) {
        const int rows = drawnRows(s);
        if (rows == 0) continue;
        const int top = bandTop(s) + kArrayTop;
        // the string's letter
        const QRectF badge(6, top + kModuleH - 8, 17, 17);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(25, 80, 160));
        p.drawEllipse(badge);
        QFont letterFont = font();
        letterFont.setBold(true);
        p.setFont(letterFont);
        p.setPen(Qt::white);
        p.drawText(badge, Qt::AlignCenter, QString(QChar('A' + s)));

        // a row of modules in series, the middle ones left out; two rows for parallel strings
        for (int row = 0; row < rows; ++row) {
            const int y = top + row * (kModuleH + 4);
            for (int m = 0; m < kModules; ++m) {
                // The last box is pushed 14 pixels right to open the gap: boxes 0 to 3 start at
                // 30, 56, 82 and 108, the last at 30 + 104 + 14 = 148.
                const int x = kModulesLeft + m * (kModuleW + 4) + (m >= kModules - 1 ? 14 : 0);
                p.save();
                p.translate(x, y);
                p.setPen(QPen(QColor(180, 190, 205), 1));
                p.setBrush(cell);
                p.drawRect(QRectF(0.5, 0.5, kModuleW - 1, kModuleH - 1));
                p.setPen(QPen(QColor(120, 150, 210), 0.6));
                p.drawLine(QPointF(kModuleW / 2.0, 1), QPointF(kModuleW / 2.0, kModuleH - 1));
                p.restore();
                if (m < kModules - 1) {
                    p.setPen(QPen(cable, 1));
                    // The cable leaving box 3 runs 18 pixels to 148, the shifted last box's left
                    // edge; the others bridge the usual 4 pixels.
                    const int gapRight = m == kModules - 2 ? x + kModuleW + 18 : x + kModuleW + 4;
                    p.drawLine(x + kModuleW, y + kModuleH / 2, gapRight, y + kModuleH / 2);
                }
            }
            // the modules left out
            p.setPen(QPen(cable, 1.2, Qt::DotLine));
            // 30 + 104 - 2 = 132, so the dotted stretch covers 132 to 142 inside the widened gap.
            const int gapX = kModulesLeft + (kModules - 1) * (kModuleW + 4) - 2;
            p.drawLine(gapX, y + kModuleH / 2, gapX + 10, y + kModuleH / 2);
        }
        // collect both rows and run the cable to the inverter
        const int arrayRight = kModulesLeft + kModules * (kModuleW + 4) + 10;
        const int yTop = top + kModuleH / 2;
        // With two rows the bottom cable leaves the middle of the second row; with one, both ends
        // are the same point.
        const int yBottom = rows == 1 ? yTop : top + kModuleH + 4 + kModuleH / 2;
        const int bus = arrayRight + 6;
        p.setPen(QPen(cable, 1.4));
        p.drawLine(arrayRight, yTop, bus, yTop);
        p.drawLine(arrayRight, yBottom, bus, yBottom);
        p.drawLine(bus, yTop, bus, yBottom);
        // Each string enters the inverter at its own height (108, 138, 168) and bends at its own x
        // (206, 214, 222), so the three runs never overlap.
        const int yIn = kInverter.top() + 22 + s * 30;
        const int yMid = (yTop + yBottom) / 2;
        const int bend = 206 + s * 8;
        QPainterPath run;
        run.moveTo(bus, yMid);
        run.lineTo(bend, yMid);
        run.lineTo(bend, yIn);
        run.lineTo(kInverter.left(), yIn);
        p.setBrush(Qt::NoBrush);
        p.drawPath(run);
        p.setBrush(cable);
        p.drawEllipse(QPointF(kInverter.left() - 1, yIn), 2, 2);
    }

    // the inverter: DC in, AC out
    QLinearGradient box(kInverter.topLeft(), kInverter.bottomLeft());
    box.setColorAt(0, QColor(252, 252, 252));
    box.setColorAt(1, QColor(205, 212, 220));
    p.setPen(QPen(QColor(60, 60, 60), 1.4));
    p.setBrush(box);
    p.drawRoundedRect(QRectF(kInverter).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    // The diagonal divides the box into the DC corner at top left and the AC corner at bottom
    // right, where the two symbols go.
    p.drawLine(kInverter.bottomLeft() + QPoint(6, -6), kInverter.topRight() + QPoint(-6, 6));
    QFont symbolFont = font();
    symbolFont.setPixelSize(18);
    symbolFont.setBold(true);
    p.setFont(symbolFont);
    p.setPen(QColor(20, 20, 20));
    p.drawText(QRect(kInverter.left() + 6, kInverter.top() + 4, 26, 26), Qt::AlignCenter,
               QStringLiteral("="));
    p.drawText(QRect(kInverter.right() - 30, kInverter.bottom() - 30, 26, 26), Qt::AlignCenter,
               QStringLiteral("~"));

    // the grid
    const int yOut = kInverter.center().y();
    p.setPen(QPen(QColor(60, 60, 60), 1.4));
    // The output leaves the inverter's middle and ends 30 pixels before the right edge, where the
    // pole stands at 338.
    p.drawLine(kInverter.right(), yOut, kWidth - 30, yOut);
    const int px = kWidth - 22;
    p.drawLine(px, yOut - 26, px, yOut + 30);
    // Three bars narrowing downwards, 20, 16 and 12 pixels wide, 10 apart, across the top of the
    // pole.
    for (int i = 0; i < 3; ++i)
        p.drawLine(px - 10 + i * 2, yOut - 18 + i * 10, px + 10 - i * 2, yOut - 18 + i * 10);
    p.drawLine(px - 12, yOut + 30, px + 12, yOut + 30);
}

}  // namespace juv
