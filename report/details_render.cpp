// The second page laid out section under section: head, energy (chart beside the month
// table), the loss diagram of the sky model, string checks, cabling, inverter data sheet,
// warnings; a section that would run past A4 opens a further sheet. Sizes in millimetres
// and points; the device only decides where lines break.
#include "report/details_render.h"

#include <QFontMetricsF>
#include <QImage>
#include <QTextLayout>
#include <algorithm>
#include <array>

#include "report/mark_picture.h"
#include "report/report_render.h"

namespace juv {

namespace {

constexpr double kWidth = ReportPaper::printableWidth;  // [mm]
constexpr double kBody = 7;                             // [pt]
constexpr double kSmall = 6;                            // [pt] values on the bars
constexpr double kSectionSize = 9.5;                    // [pt]
constexpr double kTitleSize = 14;                       // [pt]
// The gap before each section's heading. The sheet breaking in detailsSheets and the placing in
// layOutDetails both add it, so the measured positions and the painted ones agree.
constexpr double kSectionGap = 1.8;                     // [mm] above a section heading
constexpr double kRowGap = 0.2;                         // [mm] between table rows

const QColor kBlue(0, 70, 150);
const QColor kGrey(70, 70, 70);
const QColor kBarColour(70, 130, 200);
const QColor kShade(228, 234, 243);
const QColor kRuleColour(140, 140, 140);
const QColor kDangerColour(200, 0, 0);

// Type size in points, weight and colour. Fonts come from it through reportFont, and each placed
// text keeps all three for painting.
struct Style {
    double size = kBody;
    bool bold = false;
    QColor colour = Qt::black;
};

const Style kPlain{};
const Style kBold{kBody, true};
const Style kCaption{kBody, false, kGrey};

// QString::fromStdString reads the bytes as UTF-8.
QString qs(const std::string& text) { return QString::fromStdString(text); }

// Places texts, marks and drawings and keeps them for painting.
class Flow {
public:
    // Positions are kept in millimetres. Device measurements are divided by dotsPerMm_, the
    // device's logical x resolution over 25.4; at 1200 dpi that is about 47.24 dots per mm.
    explicit Flow(QPaintDevice* device)
        : device_(device), dotsPerMm_(device->logicalDpiX() / 25.4) {}

    // Built for the device itself, so widths and heights are those the device will render.
    QFont font(const Style& s) const { return reportFont(s.size, s.bold, device_); }
    double lineHeight(const Style& s) const {
        return QFontMetricsF(font(s), device_).height() / dotsPerMm_;
    }
    double width(const QString& text, const Style& s) const {
        return QFontMetricsF(font(s), device_).horizontalAdvance(text) / dotsPerMm_;
    }

    // The text broken into at most `maxLines` lines of `width` [mm]; what does not fit in
    // the last line is elided. Line breaks of the text print as blanks.
    QStringList wrap(const std::string& raw, const Style& s, double width, int maxLines) const {
        // Carriage return plus line feed is replaced first, so it becomes one blank rather than
        // two.
        QString text = qs(raw);
        text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        text.replace(QLatin1Char('\r'), QLatin1Char(' '));
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        text = text.trimmed();
        // Empty text or no width yields no lines, so text() places nothing and reports zero
        // height.
        if (text.isEmpty() || width <= 0) return {};
        const QFont f = font(s);
        // QTextLayout measures in device units, so the width in millimetres is converted before
        // breaking.
        const double room = width * dotsPerMm_;
        QTextLayout layout(text, f, device_);
        QTextOption option;
        // Breaks between words, but splits a word that is wider than the line by itself.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        QStringList lines;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(room);
            // Once maxLines - 1 lines are taken, the rest of the text becomes the last line and is
            // elided below. With maxLines 1 the whole text goes into the first line; with 2, the
            // first laid-out line stays and everything after it forms the second.
            if (lines.size() == maxLines - 1) {
                lines << text.mid(line.textStart());
                break;
            }
            lines << text.mid(line.textStart(), line.textLength());
        }
        layout.endLayout();
        // Drops the blank left at the end of a line where it broke.
        for (QString& line : lines) line = line.trimmed();
        // Only a last line wider than the room gets shortened with a trailing ellipsis; one that
        // fits stays as it is.
        lines.back() = QFontMetricsF(f, device_).elidedText(lines.back(), Qt::ElideRight, room);
        return lines;
    }

    // One line that fits its width, aligned in it.
    void line(const QString& text, double x, double y, double width, const Style& s,
              Qt::Alignment align = Qt::AlignLeft) {
        // An empty text places nothing.
        if (text.isEmpty()) return;
        const double w = this->width(text, s);
        double left = x;
        // Right alignment puts the text's right edge at x + width; centring gives half the slack
        // to each side. For example, width 10 and text 6 gives left = x + 2.
        if (align & Qt::AlignRight)
            left = x + width - w;
        else if (align & Qt::AlignHCenter)
            left = x + (width - w) / 2;
        // The box is exactly as wide as the text and one line high, in millimetres; paintDetails
        // draws it later from its top left.
        out.texts.push_back({QRectF(left, y, w, lineHeight(s)), text, s.size, s.bold, s.colour});
    }

    // A text in a column `width` wide, wrapped to at most `maxLines`; the height it takes.
    double text(const std::string& text, double x, double y, double width, const Style& s,
                int maxLines = 1, Qt::Alignment align = Qt::AlignLeft) {
        // Each wrapped line sits one line height below the one before. The height returned is
        // lines times line height, zero for an empty text, and callers add it to their running y.
        const QStringList lines = wrap(text, s, width, maxLines);
        const double h = lineHeight(s);
        for (int i = 0; i < lines.size(); ++i) line(lines[i], x, y + i * h, width, s, align);
        return static_cast<double>(lines.size()) * h;
    }

    // The lines a text would take.
    int lines(const std::string& text, const Style& s, double width, int maxLines) const {
        // Lets a table measure how many lines its headings take before it sizes the shaded head
        // band.
        return static_cast<int>(wrap(text, s, width, maxLines).size());
    }

    void rule(double x1, double y, double x2) { out.rules.emplace_back(x1, y, x2, y); }

    // A section heading with a rule under it; the height it takes.
    double section(const std::string& title, double y) {
        // The heading is one line in bold blue. The rule sits 0.3 mm under it, and the 1.2
        // returned leaves the section's content 0.9 mm below the rule.
        const Style s{kSectionSize, true, kBlue};
        const double h = text(title, 0, y, kWidth, s);
        rule(0, y + h + 0.3, kWidth);
        return h + 1.2;
    }

    // A mark picture as large as a line, centred on the line at `y`.
    void mark(TCheckMark mark, double x, double y, double lineHeight) {
        if (mark == cmNone) return;
        // The picture is at most 3 mm square and centred in the line. With lineHeight 3.5 it is 3
        // mm, with its top at y + 0.25.
        const double size = std::min(3.0, lineHeight);
        out.marks.emplace_back(QRectF(x, y + (lineHeight - size) / 2, size, size), mark);
    }

    // The collected layout. The section functions also push bars, fills, shades and rotated texts
    // into it directly.
    DetailsLayout out;

private:
    QPaintDevice* device_;
    double dotsPerMm_;
};

// ---- head --------------------------------------------------------------------------

double layOutHead(Flow& f, const DetailsHead& head) {
    // The page title opens the sheet at y 0. The rule goes 0.5 mm under it, and content starts 2
    // mm below the title.
    const Style title{kTitleSize, true, kBlue};
    double y = f.text(head.heading, 0, 0, kWidth, title);
    f.rule(0, y + 0.5, kWidth);
    y += 2;
    // Three columns of captioned figures, filled row by row.
    constexpr int kColumns = 3;
    constexpr double kCell = kWidth / kColumns;
    const double lh = f.lineHeight(kPlain);
    // Item i goes to column i % 3. Each column's caption width is its widest caption plus 1.5 mm.
    double captionWidth[kColumns] = {};
    for (std::size_t i = 0; i < head.items.size(); ++i) {
        double& w = captionWidth[i % kColumns];
        w = std::max(w, f.width(qs(head.items[i].caption), kCaption) + 1.5);
    }
    // The cap keeps at least 55% of a cell for the values.
    for (double& w : captionWidth) w = std::min(w, kCell * 0.45);
    // One row per three items. A row is as tall as its tallest caption or value, each up to two
    // lines, and never less than one line.
    for (std::size_t row = 0; row * kColumns < head.items.size(); ++row) {
        double height = lh;
        for (std::size_t c = 0; c < kColumns && row * kColumns + c < head.items.size(); ++c) {
            const DetailsItem& item = head.items[row * kColumns + c];
            const double x = static_cast<double>(c) * kCell;
            const double cw = captionWidth[c];
            // cw - 1 keeps 1 mm between a caption and its value.
            height = std::max(height, f.text(item.caption, x, y, cw - 1, kCaption, 2));
            height = std::max(height, f.text(item.value, x + cw, y, kCell - cw - 2, kBold, 2));
        }
        y += height + 0.6;
    }
    // With no customer items, the whole block, heading included, is left out.
    if (head.customer.empty()) return y;
    // The customer block: a line each, the address wrapped to three lines.
    y += 0.8;
    y += f.text(head.customerHeading, 0, y, kWidth, kBold) + 0.3;
    double cw = 0;
    for (const DetailsItem& item : head.customer)
        cw = std::max(cw, f.width(qs(item.caption), kCaption) + 1.5);
    // Customer captions may take up to 80% of one head cell, since the values span the rest of the
    // page width.
    cw = std::min(cw, kCell * 0.8);
    for (const DetailsItem& item : head.customer) {
        const double height = std::max(f.text(item.caption, 0, y, cw - 1, kCaption, 2),
                                       f.text(item.value, cw, y, kWidth - cw, kPlain, 3));
        y += height + 0.6;
    }
    return y;
}

// ---- energy ------------------------------------------------------------------------

void layOutChart(Flow& f, const DetailsEnergy& e, const QRectF& area) {
    // The title sits at the top. Month names go under the base line, and the bars grow up from the
    // base toward plotTop.
    const double lh = f.lineHeight(kBold);
    f.text(e.chartTitle, area.left(), area.top(), area.width(), kBold);
    const Style value{kSmall};
    const double valueHeight = f.lineHeight(value);
    const double monthHeight = f.lineHeight(kPlain);
    const double base = area.bottom() - monthHeight - 0.4;
    const double plotTop = area.top() + lh + 1;
    // One slot per month, the bar 62% of it. A 100 mm area gives a pitch of 8.33 mm and bars 5.17
    // mm wide.
    const double pitch = area.width() / 12;
    const double barWidth = pitch * 0.62;

    double widest = 0;
    for (const std::string& text : e.yieldTexts)
        widest = std::max(widest, f.width(qs(text), value));
    // Values stand above their bars, or upright when they are wider than a bar's place.
    const bool upright = widest > pitch - 0.4;
    const double labelRoom = (upright ? widest : valueHeight) + 0.6;
    const double barRoom = std::max(0.0, base - plotTop - labelRoom);
    double highest = 0;
    // The highest yield fills barRoom. Any other bar is scaled by its share of it.
    for (const double y : e.yields) highest = std::max(highest, y);

    f.rule(area.left(), base, area.right());
    // Reads twelve entries each of yields, yieldTexts and months.
    for (std::size_t m = 0; m < 12; ++m) {
        const double centre = area.left() + pitch * (static_cast<double>(m) + 0.5);
        // If no yield is above zero, no bars are drawn. A negative yield clamps to zero height,
        // and then only its label shows.
        const double height =
            highest > 0 ? barRoom * std::clamp(e.yields[m] / highest, 0.0, 1.0) : 0;
        if (height > 0)
            f.out.bars.emplace_back(centre - barWidth / 2, base - height, barWidth, height);
        const QString label = qs(e.yieldTexts[m]);
        const double w = f.width(label, value);
        // The rotated label's box is one line wide and w tall, ending 0.3 mm above the bar. Its
        // vertical flag makes paintDetails turn it to read upward.
        if (upright)
            f.out.texts.push_back(
                {QRectF(centre - valueHeight / 2, base - height - 0.3 - w, valueHeight, w), label,
                 value.size, false, Qt::black, true});
        else
            f.line(label, centre - pitch / 2, base - height - valueHeight - 0.2, pitch, value,
                   Qt::AlignHCenter);
        // Wrapped to one line slightly narrower than the slot, so a long month name is elided
        // rather than running into its neighbour.
        const QStringList month = f.wrap(e.months[m], kPlain, pitch - 0.4, 1);
        if (!month.isEmpty())
            f.line(month.front(), centre - pitch / 2, base + 0.4, pitch, kPlain, Qt::AlignHCenter);
    }
}

double layOutEnergy(Flow& f, const DetailsEnergy& e, double y) {
    y += f.section(e.heading, y);
    // The month table on the right.
    constexpr double kTableWidth = 74;
    constexpr double kTableLeft = kWidth - kTableWidth;
    const double columns[3] = {20, 25, 29};  // month, specific, plant [mm]
    const double lh = f.lineHeight(kPlain);
    double x[3] = {kTableLeft, kTableLeft + columns[0], kTableLeft + columns[0] + columns[1]};
    const std::string* heads[3] = {&e.monthColumn, &e.middleColumn, &e.yieldColumn};
    int headLines = 1;
    // The head band is as tall as the column heading that wraps to the most lines, at most two.
    for (int c = 0; c < 3; ++c)
        headLines = std::max(headLines, f.lines(*heads[c], kBold, columns[c] - 1, 2));
    const double headHeight = headLines * lh + 0.6;
    f.out.shades.emplace_back(kTableLeft, y, kTableWidth, headHeight);
    for (int c = 0; c < 3; ++c)
        f.text(*heads[c], x[c] + (c == 0 ? 0.5 : 0), y + 0.3, columns[c] - 1, kBold, 2,
               c == 0 ? Qt::AlignLeft : Qt::AlignRight);
    double row = y + headHeight + 0.3;
    for (std::size_t m = 0; m < 12; ++m) {
        f.text(e.months[m], x[0] + 0.5, row, columns[0] - 1, kPlain);
        f.text(e.middleTexts[m], x[1], row, columns[1] - 1, kPlain, 1, Qt::AlignRight);
        f.text(e.yieldTexts[m], x[2], row, columns[2] - 1, kPlain, 1, Qt::AlignRight);
        row += lh + kRowGap;
    }
    // A rule closes the twelve month rows, and the year's totals follow it in bold.
    f.rule(kTableLeft, row, kWidth);
    row += 0.3;
    f.text(e.yearCaption, x[0] + 0.5, row, columns[0] - 1, kBold);
    f.text(e.yearMiddle, x[1], row, columns[1] - 1, kBold, 1, Qt::AlignRight);
    f.text(e.yearYield, x[2], row, columns[2] - 1, kBold, 1, Qt::AlignRight);
    const double tableBottom = row + lh;

    // The chart on the left, the totals under it.
    constexpr double kChartWidth = kTableLeft - 6;
    // The totals are stacked so their last row ends at tableBottom. The chart gets the height from
    // the section top to 1.5 mm above them. With 3 totals and a 3 mm line, the totals start 9.6 mm
    // above tableBottom.
    const double totalsHeight = static_cast<double>(e.totals.size()) * (lh + kRowGap);
    const double totalsTop = tableBottom - totalsHeight;
    layOutChart(f, e, QRectF(0, y, kChartWidth, totalsTop - 1.5 - y));
    double t = totalsTop;
    for (const DetailsItem& item : e.totals) {
        // Captions take all but the last 30 mm of the chart width; the values are right-aligned in
        // those 30 mm.
        f.text(item.caption, 0, t, kChartWidth - 30, kCaption);
        f.text(item.value, kChartWidth - 30, t, 30, kBold, 1, Qt::AlignRight);
        t += lh + kRowGap;
    }
    // The table and the totals end together, so this is the section's bottom.
    return tableBottom;
}

// ---- loss diagram ------------------------------------------------------------------------

const QColor kLossColour(200, 30, 30);
const QColor kGainColour(40, 140, 60);

// The table of the stages on the left and, in the same rows, a waterfall on the right: the
// first entry and the last as bars from zero, every stage between as the step from the
// energy before it, red for a loss and green for a gain. The last entry's own step shows
// at the end of its bar.
double layOutLosses(Flow& f, const DetailsLosses& d, double y) {
    y += f.section(d.heading, y);
    const double lh = f.lineHeight(kPlain);
    // the column headings on one line, the rows closer than other tables': sixteen rows
    constexpr double kStageWidth = 44, kEnergyWidth = 40, kChangeWidth = 22;  // [mm]
    constexpr double kLossRowGap = 0.1;                                       // [mm]
    constexpr double kTableWidth = kStageWidth + kEnergyWidth + kChangeWidth;
    constexpr double kChartLeft = kTableWidth + 5;
    constexpr double kChartWidth = kWidth - kChartLeft - 1;

    // The stage column has no heading. Only the two figure headings are measured and printed, each
    // up to two lines, and the band is at least one line tall.
    const int headLines = std::max(f.lines(d.energyColumn, kBold, kEnergyWidth - 1, 2),
                                   f.lines(d.changeColumn, kBold, kChangeWidth - 1, 2));
    const double headHeight = std::max(1, headLines) * lh + 0.6;
    f.out.shades.emplace_back(0, y, kTableWidth, headHeight);
    f.text(d.energyColumn, kStageWidth, y + 0.3, kEnergyWidth - 1, kBold, 2, Qt::AlignRight);
    f.text(d.changeColumn, kStageWidth + kEnergyWidth, y + 0.3, kChangeWidth - 1, kBold, 2,
           Qt::AlignRight);
    y += headHeight + 0.3;

    // The scale covers each stage's energy and the energy before it (energy - change), so both
    // ends of every step fit.
    double highest = 0;
    for (const DetailsLossStage& stage : d.stages)
        highest = std::max({highest, stage.energyValue, stage.energyValue - stage.changeValue});
    // Maps an energy to x, clamped so nothing runs outside the chart. With highest 1000 and a
    // chart 80 mm wide, 250 lands 20 mm from the chart's left edge.
    const auto xOf = [&](double energy) {
        return kChartLeft +
               (highest > 0 ? std::clamp(energy / highest, 0.0, 1.0) : 0) * kChartWidth;
    };
    // from and to may come in either order. The bar is 70% of a line high and starts 15% down the
    // row, so it sits in the middle of the row.
    const auto bar = [&](double from, double to, double top, const QColor& colour) {
        const double left = xOf(std::min(from, to));
        // a step too small to see still shows as a hairline
        const double width = std::max(0.25, xOf(std::max(from, to)) - left);
        f.out.fills.emplace_back(QRectF(left, top, width, lh * 0.7), colour);
    };
    const double chartTop = y;
    for (std::size_t i = 0; i < d.stages.size(); ++i) {
        const DetailsLossStage& stage = d.stages[i];
        // The bar colour follows the numeric change, while the printed change is coloured by the
        // sign of its text.
        const QColor stepColour = stage.changeValue < 0 ? kLossColour : kGainColour;
        f.text(stage.name, 0.5, y, kStageWidth - 1.5, kPlain);
        f.text(stage.energy, kStageWidth, y, kEnergyWidth - 1, kPlain, 1, Qt::AlignRight);
        // a change that rounds to zero has no sign, and no colour
        const char sign = stage.change.empty() ? ' ' : stage.change.front();
        const Style change{kBody, false,
                           sign == '-'   ? kLossColour
                           : sign == '+' ? kGainColour
                                         : QColor(Qt::black)};
        f.text(stage.change, kStageWidth + kEnergyWidth, y, kChangeWidth - 1, change, 1,
               Qt::AlignRight);
        const double top = y + lh * 0.15;
        // The first and last stages get a full bar from zero. Every stage after the first with a
        // non-zero change also gets its step bar. For the last stage, the step is added after its
        // full bar and so paints over the bar's end. For example, energy 920 after +20 shows green
        // from 900 to 920.
        const bool whole = i == 0 || i + 1 == d.stages.size();
        if (whole) bar(0, stage.energyValue, top, kBarColour);
        if (i > 0 && stage.changeValue != 0)
            bar(stage.energyValue - stage.changeValue, stage.energyValue, top, stepColour);
        y += lh + kLossRowGap;
    }
    // A vertical axis line at the chart's zero, from just above the first row down to the end of
    // the table.
    f.out.rules.emplace_back(kChartLeft, chartTop - 0.3, kChartLeft, y);
    f.rule(0, y, kTableWidth);
    return y + 0.4;
}

// ---- planes ----------------------------------------------------------------------------

const std::array<QColor, 3> kPlaneColours = {QColor(70, 130, 200), QColor(220, 120, 30),
                                             QColor(60, 160, 80)};

// The table of the strings' planes on the left; on the right the months' irradiation, a bar
// of each plane in use side by side in each month, with its name under the chart.
double layOutPlanes(Flow& f, const DetailsPlanes& d, double y) {
    y += f.section(d.heading, y);
    const double lh = f.lineHeight(kPlain);
    // Five columns totalling the 86 mm table width. Each row and the headings must supply five
    // cells.
    constexpr std::array<double, 5> kColumns = {12, 12, 16, 28, 18};  // [mm]
    constexpr double kTableWidth = 86;
    const int headLines = [&] {
        int lines = 1;
        for (std::size_t c = 0; c < kColumns.size(); ++c)
            lines = std::max(lines, f.lines(d.columns[c], kBold, kColumns[c] - 1, 2));
        return lines;
    }();
    // The head band's height comes from the column heading that wraps to the most lines, at most
    // two.
    const double headHeight = headLines * lh + 0.6;
    f.out.shades.emplace_back(0, y, kTableWidth, headHeight);
    double x = 0;
    for (std::size_t c = 0; c < kColumns.size(); ++c) {
        f.text(d.columns[c], x + 0.5, y + 0.3, kColumns[c] - 1.5, kBold, 2,
               c == 0 ? Qt::AlignLeft : Qt::AlignRight);
        x += kColumns[c];
    }
    double row = y + headHeight + 0.3;
    for (const auto& cells : d.rows) {
        x = 0;
        for (std::size_t c = 0; c < kColumns.size(); ++c) {
            f.text(cells[c], x + 0.5, row, kColumns[c] - 1.5, kPlain, 1,
                   c == 0 ? Qt::AlignLeft : Qt::AlignRight);
            x += kColumns[c];
        }
        row += lh + kRowGap;
    }
    f.rule(0, row, kTableWidth);
    const double tableBottom = row + 0.4;

    // The chart: title, bars, month names, then a line of the series' names.
    constexpr double kChartLeft = kTableWidth + 6;
    constexpr double kChartWidth = kWidth - kChartLeft;
    constexpr double kChartHeight = 34;  // [mm] without the legend
    f.text(d.chartTitle, kChartLeft, y, kChartWidth, kBold);
    const double plotTop = y + f.lineHeight(kBold) + 1;
    // The base line leaves one line plus 0.4 mm under it for the month names.
    const double base = y + kChartHeight - lh - 0.4;
    const double pitch = kChartWidth / 12;
    // The planes' bars share 70% of a month's slot, starting 15% in, so the group is centred. With
    // 3 planes and a 7 mm pitch, each bar is 1.63 mm. The count is kept at least 1 for the
    // division.
    const std::size_t count = std::max<std::size_t>(1, d.series.size());
    const double barWidth = pitch * 0.7 / static_cast<double>(count);
    // One scale for all planes, so their bars compare directly. Reads twelve irradiation values
    // per plane.
    double highest = 0;
    for (const DetailsPlaneSeries& s : d.series)
        for (const double v : s.irradiation) highest = std::max(highest, v);
    f.rule(kChartLeft, base, kWidth);
    for (std::size_t m = 0; m < 12; ++m) {
        const double left = kChartLeft + pitch * static_cast<double>(m) + pitch * 0.15;
        for (std::size_t s = 0; s < d.series.size(); ++s) {
            const double value = d.series[s].irradiation[m];
            const double height =
                highest > 0 ? (base - plotTop) * std::clamp(value / highest, 0.0, 1.0) : 0;
            if (height > 0)
                f.out.fills.emplace_back(QRectF(left + barWidth * static_cast<double>(s),
                                                base - height, barWidth, height),
                                         kPlaneColours[s % kPlaneColours.size()]);
        }
        const QStringList month = f.wrap(d.months[m], kPlain, pitch - 0.4, 1);
        if (!month.isEmpty())
            f.line(month.front(), kChartLeft + pitch * static_cast<double>(m), base + 0.4, pitch,
                   kPlain, Qt::AlignHCenter);
    }
    // Legend entries follow one another on one line: a box 70% of a line high, the name 1 mm after
    // it, then 5 mm before the next entry.
    double legend = kChartLeft;
    const double legendTop = y + kChartHeight + 0.5;
    for (std::size_t s = 0; s < d.series.size(); ++s) {
        const double box = lh * 0.7;
        f.out.fills.emplace_back(QRectF(legend, legendTop + lh * 0.15, box, box),
                                 kPlaneColours[s % kPlaneColours.size()]);
        const double w = f.width(qs(d.series[s].name), kPlain);
        f.line(qs(d.series[s].name), legend + box + 1, legendTop, w, kPlain);
        legend += box + w + 5;
    }
    // The section ends below whichever is lower, the table or the legend.
    return std::max(tableBottom, legendTop + lh);
}

// ---- string checks -------------------------------------------------------------------

constexpr double kGroupWidth = 44;  // [mm] one string's columns
// value, limit, margin (right-aligned) and the mark, from the group's left edge [mm]
constexpr double kValueLeft = 0, kValueWidth = 12.5;
constexpr double kLimitLeft = 12.5, kLimitWidth = 13.5;
constexpr double kMarginLeft = 26, kMarginWidth = 13;
constexpr double kMarkLeft = 40;

// One check's three figures right-aligned and its mark, in the group whose left edge is `left`, on
// the line at y.
void checkCells(Flow& f, const DetailsCheck& check, double left, double y) {
    const double lh = f.lineHeight(kPlain);
    f.text(check.value, left + kValueLeft, y, kValueWidth, kPlain, 1, Qt::AlignRight);
    f.text(check.limit, left + kLimitLeft, y, kLimitWidth, kPlain, 1, Qt::AlignRight);
    f.text(check.margin, left + kMarginLeft, y, kMarginWidth, kPlain, 1, Qt::AlignRight);
    f.mark(check.mark, left + kMarkLeft, y, lh);
}

double layOutStrings(Flow& f, const DetailsStrings& d, double y) {
    y += f.section(d.heading, y);
    const double lh = f.lineHeight(kPlain);
    // The caption column takes what the string groups leave; with two strings that is kWidth - 88
    // mm. At least one group is counted, so the captions keep room for the input rows' cells when
    // there are no strings.
    const double groups = static_cast<double>(std::max<std::size_t>(d.strings.size(), 1));
    const double captionWidth = kWidth - groups * kGroupWidth;
    auto groupLeft = [&](std::size_t s) {
        return captionWidth + static_cast<double>(s) * kGroupWidth;
    };

    // Head: the string, its maker and type, then the column titles.
    const double top = y;
    for (std::size_t s = 0; s < d.strings.size(); ++s) {
        const DetailsString& string = d.strings[s];
        const double x = groupLeft(s) + 0.5;
        double h = f.text(string.name, x, y, kGroupWidth - 1, kBold, 1, Qt::AlignHCenter);
        // The module text splits at its first double blank into maker and type. Without a double
        // blank, it is all maker and the type line stays empty.
        const auto maker = string.module.find("  ");
        const std::string makerText = string.module.substr(0, maker);
        const std::string typeText =
            maker == std::string::npos ? std::string() : string.module.substr(maker + 2);
        f.text(makerText, x, y + h, kGroupWidth - 1, kPlain, 1, Qt::AlignHCenter);
        f.text(typeText, x, y + h + lh, kGroupWidth - 1, kPlain, 1, Qt::AlignHCenter);
    }
    // The head block takes three lines (name, maker, type) only when there are strings.
    if (!d.strings.empty()) y += 3 * lh + 0.4;
    int titleLines = 1;
    // All three column titles are wrapped to the value column's width, up to two lines; the
    // tallest sets the title band's height.
    for (const std::string* title : {&d.valueColumn, &d.limitColumn, &d.marginColumn})
        titleLines = std::max(titleLines, f.lines(*title, kBold, kValueWidth - 0.5, 2));
    const double titleHeight = titleLines * lh + 0.6;
    // A single shade spans the full width, behind the string head block and the column titles.
    f.out.shades.emplace_back(0, top, kWidth, y - top + titleHeight);
    // Titles go over each string's group, or over one group when there are none, because the input
    // and ratio rows below always use the first group's columns.
    const std::size_t titled = std::max<std::size_t>(d.strings.size(), 1);
    for (std::size_t s = 0; s < titled; ++s) {
        const double x = groupLeft(s);
        f.text(d.valueColumn, x + kValueLeft, y + 0.3, kValueWidth, kBold, 2, Qt::AlignRight);
        f.text(d.limitColumn, x + kLimitLeft, y + 0.3, kLimitWidth, kBold, 2, Qt::AlignRight);
        f.text(d.marginColumn, x + kMarginLeft, y + 0.3, kMarginWidth, kBold, 2, Qt::AlignRight);
    }
    y += titleHeight + 0.3;

    // A row per check, the captions as on the page.
    for (std::size_t r = 0; r < d.captions.size(); ++r) {
        const double h = std::max(lh, f.text(d.captions[r], 0.5, y, captionWidth - 1.5, kPlain, 2));
        for (std::size_t s = 0; s < d.strings.size(); ++s)
            if (r < d.strings[s].checks.size())
                checkCells(f, d.strings[s].checks[r], groupLeft(s), y);
        y += h + kRowGap;
    }
    f.rule(0, y, kWidth);
    y += 0.4;
    // Input checks, the ratio and the DC/AC row have one set of cells, placed in the first group's
    // columns.
    for (const auto& [caption, check] : d.inputs) {
        const double h = std::max(lh, f.text(caption, 0.5, y, captionWidth - 1.5, kPlain, 2));
        checkCells(f, check, groupLeft(0), y);
        y += h + kRowGap;
    }
    const double h = std::max(lh, f.text(d.ratioCaption, 0.5, y, captionWidth - 1.5, kPlain, 2));
    checkCells(f, d.ratio, groupLeft(0), y);
    y += h;
    // The DC/AC row appears only when its value text is not empty.
    if (!d.dcAc.value.empty()) {
        y += kRowGap;
        const double dcAc =
            std::max(lh, f.text(d.dcAcCaption, 0.5, y, captionWidth - 1.5, kPlain, 2));
        checkCells(f, d.dcAc, groupLeft(0), y);
        y += dcAc;
    }
    y += 1;

    // What fits, string by string.
    for (const DetailsString& string : d.strings) {
        if (string.ranges.empty()) continue;
        constexpr double kIndent = 20;
        f.text(string.name, 0.5, y, kIndent - 1, kBold);
        for (const std::string& range : string.ranges)
            y += std::max(lh, f.text(range, kIndent, y, kWidth - kIndent, kPlain, 2));
        y += kRowGap;
    }
    return y;
}

// ---- cabling ----------------------------------------------------------------------------

double layOutCables(Flow& f, const DetailsCables& d, double y) {
    y += f.section(d.heading, y);
    constexpr double kRunWidth = 33;
    const double lh = f.lineHeight(kPlain);
    // The captions take what four 33 mm run columns leave. The runs are placed left to right after
    // the captions.
    const double captionWidth = kWidth - 4 * kRunWidth;
    // The head band always holds two lines, the run's side over its name.
    const double headHeight = 2 * lh + 0.6;
    f.out.shades.emplace_back(0, y, kWidth, headHeight);
    for (std::size_t i = 0; i < d.runs.size(); ++i) {
        const double x = captionWidth + static_cast<double>(i) * kRunWidth;
        f.text(d.runs[i].side, x, y + 0.3, kRunWidth - 1, kBold, 1, Qt::AlignRight);
        f.text(d.runs[i].name, x, y + 0.3 + lh, kRunWidth - 1, kBold, 1, Qt::AlignRight);
    }
    y += headHeight + 0.3;
    for (std::size_t r = 0; r < d.captions.size(); ++r) {
        const double h = std::max(lh, f.text(d.captions[r], 0.5, y, captionWidth - 1.5, kPlain, 2));
        // Only the last row carries marks. Its text column ends 5 mm short, so the mark, at most 3
        // mm, fits at x + 29.
        const bool marked = r + 1 == d.captions.size();
        for (std::size_t i = 0; i < d.runs.size(); ++i) {
            const double x = captionWidth + static_cast<double>(i) * kRunWidth;
            // the loss rate leaves room for its mark at the column's right edge
            f.text(d.runs[i].cells[r], x, y, kRunWidth - (marked ? 5 : 1), kPlain, 1,
                   Qt::AlignRight);
            if (marked) f.mark(d.runs[i].mark, x + kRunWidth - 4, y, lh);
        }
        y += h + kRowGap;
    }
    return y;
}

// ---- inverter -------------------------------------------------------------------------

double layOutInverter(Flow& f, const DetailsInverter& d, double y) {
    y += f.section(d.heading, y);
    const double lh = f.lineHeight(kPlain);
    // The model caption's column is its text width plus 2 mm, capped at 60 mm. The model name uses
    // the rest of the line.
    const double modelCaption = std::min(60.0, f.width(qs(d.model.caption), kCaption) + 2);
    f.text(d.model.caption, 0.5, y, modelCaption, kCaption);
    f.text(d.model.value, modelCaption + 0.5, y, kWidth - modelCaption - 1, kBold);
    y += lh + 1;

    // The blocks in three columns, each to the column that is shortest so far.
    constexpr int kColumns = 3;
    constexpr double kColumn = kWidth / kColumns;
    // The running bottom of each column, all starting under the model line.
    double bottom[kColumns] = {y, y, y};
    for (const DetailsSheetBlock& block : d.blocks) {
        // min_element takes the leftmost of equal bottoms, so the first three blocks fill columns
        // 0, 1 and 2 in order. Each later block goes under whichever column ends highest.
        const int c = static_cast<int>(std::min_element(bottom, bottom + kColumns) - bottom);
        const double x = c * kColumn + 0.5;
        const double width = kColumn - 3;
        double at = bottom[c];
        at += f.text(block.heading, x, at, width, kBold);
        f.rule(x, at + 0.1, x + width);
        at += 0.5;
        // Captions take 58% of a block's width and values the rest, each up to two lines.
        const double captionWidth = width * 0.58;
        for (const DetailsItem& line : block.lines) {
            const double h = std::max(
                {lh, f.text(line.caption, x, at, captionWidth - 1, kCaption, 2),
                 f.text(line.value, x + captionWidth, at, width - captionWidth, kPlain, 2)});
            at += h + kRowGap;
        }
        // 1 mm between one block and the next in the same column.
        bottom[c] = at + 1;
    }
    // The section ends at the lowest column.
    return *std::max_element(bottom, bottom + kColumns);
}

// ---- economics ----------------------------------------------------------------------------

// The cumulative cash flow by year: bars from the zero line, red below it, the payback
// year outlined with its number above.
void layOutCashFlow(Flow& f, const DetailsEconomics& e, const QRectF& area) {
    const double lh = f.lineHeight(kBold);
    f.text(e.chartTitle, area.left(), area.top(), area.width(), kBold);
    const Style small{kSmall};
    const double yearHeight = f.lineHeight(small);
    // Leaves room above the plot for the title and for the payback year's number over the highest
    // bar. Below the plot it leaves one small line for the year numbers.
    const double top = area.top() + lh + yearHeight + 0.6;  // room for the payback year
    const double bottom = area.bottom() - yearHeight - 0.4;
    // With no years, or no room for a plot, only the title is placed.
    if (e.cumulative.empty() || bottom <= top) return;
    // Starting both at zero keeps the zero line inside the range. A span of 1 when every value is
    // zero avoids dividing by zero.
    double low = 0, high = 0;
    for (const double v : e.cumulative) {
        low = std::min(low, v);
        high = std::max(high, v);
    }
    const double span = high - low > 0 ? high - low : 1;
    // Linear, low at the bottom and high at the top. With low -2000, high 6000 and a 20 mm plot,
    // zero lies 5 mm above the bottom.
    const auto yOf = [&](double v) { return bottom - (v - low) / span * (bottom - top); };
    const double zero = yOf(0);
    const double pitch = area.width() / static_cast<double>(e.cumulative.size());
    const double bar = pitch * 0.7;
    for (std::size_t i = 0; i < e.cumulative.size(); ++i) {
        const double x = area.left() + pitch * static_cast<double>(i) + (pitch - bar) / 2;
        const double y = yOf(e.cumulative[i]);
        // Each bar runs from the zero line to its value, up or down. It is at least 0.15 mm high,
        // so a year near zero still shows.
        const QRectF r(x, std::min(y, zero), bar, std::max(0.15, std::abs(zero - y)));
        f.out.fills.emplace_back(r, e.cumulative[i] < 0 ? kLossColour : kGainColour);
        // Index 0 is year 1.
        const int year = static_cast<int>(i) + 1;
        if (e.paybackYear && year == *e.paybackYear) {
            // The outline stands 0.2 mm outside the payback bar. The year's number is centred over
            // it, in a box one pitch wider on each side.
            f.out.outlines.push_back(r.adjusted(-0.2, -0.2, 0.2, 0.2));
            f.line(QString::number(year), x - pitch, r.top() - yearHeight - 0.3, bar + 2 * pitch,
                   small, Qt::AlignHCenter);
        }
    }
    f.rule(area.left(), zero, area.right());
    // the first and the last year under the bars, within the chart's edges
    f.line(QStringLiteral("1"), area.left(), bottom + 0.4, area.width(), small, Qt::AlignLeft);
    if (e.cumulative.size() > 1)
        f.line(QString::number(e.cumulative.size()), area.left(), bottom + 0.4, area.width(), small,
               Qt::AlignRight);
}

// Captioned figures in a column: the caption on the left, the figure right-aligned.
double itemColumn(Flow& f, const std::vector<DetailsItem>& items, std::size_t from, std::size_t to,
                  double x, double y, double width, const Style& caption, const Style& value) {
    // Rows are one value line apart. The value column fits the widest value in [from, to) plus 0.5
    // mm, capped at 55% of the width; the caption gets the rest less 1 mm.
    const double lh = f.lineHeight(value);
    double valueWidth = 0;
    // The range is clipped to the items present, so an end past the list is harmless; the returned
    // y is below the last row placed.
    for (std::size_t i = from; i < to && i < items.size(); ++i)
        valueWidth = std::max(valueWidth, f.width(qs(items[i].value), value));
    valueWidth = std::min(valueWidth + 0.5, width * 0.55);
    for (std::size_t i = from; i < to && i < items.size(); ++i) {
        f.text(items[i].caption, x, y, width - valueWidth - 1, caption);
        f.text(items[i].value, x + width - valueWidth, y, valueWidth, value, 1, Qt::AlignRight);
        y += lh + kRowGap;
    }
    return y;
}

// Compact, as the section comes late on a full page: the five figures in two columns and
// the inputs in small type in three under them, the chart beside both.
double layOutEconomics(Flow& f, const DetailsEconomics& e, double y) {
    y += f.section(e.heading, y);
    // A 56 mm chart on the right, 5 mm clear of the figures and inputs to its left.
    constexpr double kChartWidth = 56;
    constexpr double kLeft = kWidth - kChartWidth - 5;  // [mm] figures and inputs
    const double top = y;
    double bottom = y;
    // Figures 0–2 go in the first column and 3–5 in the second; the section continues under the
    // lower of the two.
    for (int c = 0; c < 2; ++c) {
        const std::size_t from = static_cast<std::size_t>(c) * 3;
        const double x = c * kLeft / 2 + 0.5;
        bottom = std::max(
            bottom, itemColumn(f, e.figures, from, from + 3, x, y, kLeft / 2 - 3, kCaption, kBold));
    }
    y = bottom + 0.6;
    const Style smallCaption{kSmall, false, kGrey}, smallValue{kSmall, true};
    constexpr int kColumns = 3;
    // Inputs are split into three columns, rounding up. For example, 7 inputs give 3, 3 and 1.
    const std::size_t perColumn = (e.inputs.size() + kColumns - 1) / kColumns;
    const double inputRows =
        static_cast<double>(perColumn) * (f.lineHeight(smallValue) + kRowGap) + 0.4;
    // The shade's height is that of a full column of small rows plus 0.4 mm.
    f.out.shades.emplace_back(0, y, kLeft, inputRows);
    for (int c = 0; c < kColumns; ++c) {
        const std::size_t from = static_cast<std::size_t>(c) * perColumn;
        itemColumn(f, e.inputs, from, from + perColumn, c * kLeft / kColumns + 0.5, y + 0.2,
                   kLeft / kColumns - 2, smallCaption, smallValue);
    }
    y += inputRows;
    // The chart spans from the section's top to the bottom of the inputs.
    layOutCashFlow(f, e, QRectF(kWidth - kChartWidth, top, kChartWidth, y - top));
    return y;
}

// ---- warnings ------------------------------------------------------------------------

double layOutWarnings(Flow& f, const DetailsWarnings& d, double y) {
    y += f.section(d.heading, y);
    const double lh = f.lineHeight(kPlain);
    // With no findings, the none text stands alone, up to two lines.
    if (d.findings.empty()) return y + f.text(d.noneText, 0.5, y, kWidth - 1, kPlain, 2);
    for (const DetailsFinding& finding : d.findings) {
        // A dangerous finding's text is red; any other finding's is black. Both are bold.
        const Style heading{kBody, true, finding.danger ? kDangerColour : QColor(Qt::black)};
        y += f.text(finding.text, 0.5, y, kWidth - 1, heading, 2);
        for (const std::string& check : finding.checks) {
            // Each check gets a danger or warning mark at 2 mm, following the finding, with its
            // text from 6 mm.
            f.mark(finding.danger ? cmDanger : cmWarning, 2, y, lh);
            y += std::max(lh, f.text(check, 6, y, kWidth - 6.5, kPlain, 2));
        }
        y += 0.8;
    }
    return y;
}

// The sections of the details in the order they print; the head opens the first sheet.
enum class Section { Energy, Losses, Planes, Strings, Cables, Inverter, Warnings, Economics };

// A section that is absent leaves y unchanged and places nothing. The others return the y where
// they end.
double layOutSection(Flow& f, const DesignDetails& d, Section section, double y) {
    switch (section) {
        case Section::Energy:
            return layOutEnergy(f, d.energy, y);
        case Section::Losses:
            return d.losses ? layOutLosses(f, *d.losses, y) : y;
        case Section::Planes:
            return d.planes ? layOutPlanes(f, *d.planes, y) : y;
        case Section::Strings:
            return layOutStrings(f, d.strings, y);
        case Section::Cables:
            return layOutCables(f, d.cables, y);
        case Section::Inverter:
            return layOutInverter(f, d.inverter, y);
        case Section::Warnings:
            return layOutWarnings(f, d.warnings, y);
        case Section::Economics:
            return d.economics ? layOutEconomics(f, *d.economics, y) : y;
    }
    return y;
}

// A sheet the details run onto repeats the page's title.
double layOutTitle(Flow& f, const std::string& heading) {
    // Matches the head's title and rule, so a further sheet starts with the same heading.
    const double y = f.text(heading, 0, 0, kWidth, Style{kTitleSize, true, kBlue});
    f.rule(0, y + 0.5, kWidth);
    return y + 2;
}

// The sections of each sheet of the details: in order, each on the sheet where it still
// ends within A4, else at the top of the next. Measured once on a fine raster, so that the
// screen, the printer and the PDF break the details alike.
std::vector<std::vector<Section>> detailsSheets(const DesignDetails& d) {
    // A 1×1 image at 1200 dpi in both directions, made once, serves only for measuring. The sheet
    // breaks then never depend on the device that paints.
    static QImage measure = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(qRound(1200 / 0.0254));
        image.setDotsPerMeterY(qRound(1200 / 0.0254));
        return image;
    }();
    QPaintDevice* device = &measure;
    std::vector<std::vector<Section>> sheets(1);
    // The head is measured in its own Flow; only its height is kept.
    double y = [&] {
        Flow f(device);
        return layOutHead(f, d.head);
    }();
    for (const Section section :
         {Section::Energy, Section::Losses, Section::Planes, Section::Strings, Section::Cables,
          Section::Inverter, Section::Warnings, Section::Economics}) {
        // Absent sections are skipped, so they never open a sheet.
        if (section == Section::Losses && !d.losses) continue;
        if (section == Section::Planes && !d.planes) continue;
        if (section == Section::Economics && !d.economics) continue;
        Flow f(device);
        // Laid out from y 0, so the returned value is the section's height.
        const double height = layOutSection(f, d, section, 0);
        // A section that would end past the printable height opens a new sheet. A sheet that is
        // still empty keeps it anyway, so the first section always stays under the head and an
        // oversized section cannot open sheet after sheet.
        if (y + kSectionGap + height > ReportPaper::printableHeight && !sheets.back().empty()) {
            sheets.emplace_back();
            Flow title(device);
            // Subtracting the gap cancels the one added below, because layOutDetails puts a
            // further sheet's first section right under the title.
            y = layOutTitle(title, d.head.heading) - kSectionGap;
        }
        sheets.back().push_back(section);
        y += kSectionGap + height;
    }
    return sheets;
}

}  // namespace

// At least 1, since the list of sheets starts with one.
int detailsSheetCount(const DesignDetails& details) {
    return static_cast<int>(detailsSheets(details).size());
}

// The sheets are worked out again on each call. A sheet number outside them gives an empty layout.
DetailsLayout layOutDetails(const DesignDetails& details, QPaintDevice* device, int sheet) {
    Flow f(device);
    const auto sheets = detailsSheets(details);
    if (sheet < 0 || static_cast<std::size_t>(sheet) >= sheets.size()) return std::move(f.out);
    double y = sheet == 0 ? layOutHead(f, details.head) : layOutTitle(f, details.head.heading);
    // A further sheet's first section comes right under the title.
    double gap = sheet == 0 ? kSectionGap : 0;
    for (const Section section : sheets[static_cast<std::size_t>(sheet)]) {
        // Sections are placed on the given device. A device whose fonts measure otherwise than the
        // 1200 dpi raster can end a sheet slightly away from where it was measured.
        y = layOutSection(f, details, section, y + gap);
        gap = kSectionGap;
    }
    // Where the sheet's last section ends, in millimetres from the printable top.
    f.out.bottom = y;
    return std::move(f.out);
}

void paintDetails(QPainter& painter, const DesignDetails& details, int sheet,
                  QPointF printableOrigin) {
    QPaintDevice* device = painter.device();
    // Layout positions are in millimetres; this converts them to device units.
    const double mm = device->logicalDpiX() / 25.4;
    const DetailsLayout layout = layOutDetails(details, device, sheet);
    auto scaled = [mm](const QRectF& r) {
        return QRectF(r.left() * mm, r.top() * mm, r.width() * mm, r.height() * mm);
    };
    painter.save();
    // printableOrigin is in millimetres too, so it is scaled like everything else.
    painter.translate(printableOrigin * mm);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Paint order sets what covers what: shades first, then bars and fills, outlines, rules, marks
    // and texts last.
    for (const QRectF& shade : layout.shades) painter.fillRect(scaled(shade), kShade);
    for (const QRectF& bar : layout.bars) painter.fillRect(scaled(bar), kBarColour);
    for (const auto& [bar, colour] : layout.fills) painter.fillRect(scaled(bar), colour);
    // The pen widths are given in millimetres and converted to device units.
    painter.setPen(QPen(Qt::black, 0.25 * mm));
    for (const QRectF& outline : layout.outlines) painter.drawRect(scaled(outline));
    painter.setPen(QPen(kRuleColour, 0.15 * mm));
    for (const QLineF& rule : layout.rules)
        painter.drawLine(QLineF(rule.p1() * mm, rule.p2() * mm));
    for (const auto& [box, mark] : layout.marks) drawMarkPicture(painter, mark, scaled(box));
    for (const PlacedText& text : layout.texts) {
        const QFont font = reportFont(text.pointSize, text.bold, device);
        // drawText takes the baseline, so the ascent is added to the box's top.
        const double ascent = QFontMetricsF(font, device).ascent();
        painter.setFont(font);
        painter.setPen(text.colour);
        if (!text.vertical) {
            painter.drawText(QPointF(text.box.left() * mm, text.box.top() * mm + ascent),
                             text.text);
            continue;
        }
        painter.save();
        // A vertical text turns about its box's bottom-left corner. After the -90° turn it reads
        // upward, with the ascent shifting it across into the box.
        painter.translate(text.box.left() * mm, text.box.bottom() * mm);
        painter.rotate(-90);
        painter.drawText(QPointF(0, ascent), text.text);
        painter.restore();
    }
    painter.restore();
}

}  // namespace juv
