/*
 * Draws monthly energies as a single red bar series over a category axis and a value axis whose
 * top is rounded up to a round number. The constructor builds the chart with a 0 to 100 range;
 * setBars replaces the bars and categories and rescales the axis; setNote adds a smaller second
 * title line.
 */
#include "ui/energy_chart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QLinearGradient>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "ui/month_chart.h"

namespace juv {

namespace {

const QColor kBarColour(255, 0, 0);

// Top of the value axis: the next "nice" step above the highest bar, so the ticks
// fall on round numbers (1, 2 or 5 times a power of ten per interval).
double niceTop(double highest, int intervals) {
    // With no positive value the top is fixed at 100.
    if (highest <= 0) return 100;
    // Adds 5% headroom and divides by the intervals to get the smallest step that fits.
    const double raw = highest * 1.05 / intervals;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    double step = magnitude * 10;
    // Picks the first round factor reaching raw. Example: a highest bar of 730 with 5 intervals
    // gives raw 153.3 and magnitude 100; 200 is the first to reach it, so the top is 1000.
    for (double factor : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (magnitude * factor >= raw) {
            step = magnitude * factor;
            break;
        }
    return step * intervals;
}

}  // namespace

EnergyChart::EnergyChart(const ChartCaptions& captions, QWidget* parent)
    : QChartView(parent),
      series_(new QBarSeries),
      bars_(new QBarSet(QString())),
      monthAxis_(new QBarCategoryAxis),
      energyAxis_(new QValueAxis) {
    title_ = captions.title;
    QChart* chart = plainChart(font(), title_, 4);
    chart->legend()->setVisible(false);

    // Red bars lit from the left, so they read as round bars.
    QLinearGradient shine(0, 0, 1, 0);
    // In bounding-box mode the 0 to 1 gradient spans each bar's own width.
    shine.setCoordinateMode(QGradient::ObjectBoundingMode);
    shine.setColorAt(0.0, kBarColour.darker(130));
    shine.setColorAt(0.3, QColor(255, 130, 130));
    shine.setColorAt(0.55, kBarColour);
    shine.setColorAt(1.0, kBarColour.darker(160));
    bars_->setColor(kBarColour);
    bars_->setBrush(shine);
    bars_->setBorderColor(kBarColour.darker(180));
    series_->append(bars_);
    series_->setBarWidth(0.45);
    series_->setLabelsVisible(false);
    chart->addSeries(series_);

    const QFont axisFont = font();
    const QFont labelFont = smallerFont(font());
    monthAxis_->setTitleText(captions.bottomAxis);
    monthAxis_->setTitleFont(axisFont);
    monthAxis_->setLabelsFont(labelFont);
    monthAxis_->setCategories(monthNumbers());
    energyAxis_->setTitleText(captions.leftAxis);
    energyAxis_->setTitleFont(axisFont);
    energyAxis_->setLabelsFont(labelFont);
    energyAxis_->setLabelFormat(QStringLiteral("%g"));
    // Six ticks make five intervals, the same count passed to niceTop.
    energyAxis_->setTickCount(6);
    energyAxis_->setMinorTickCount(1);
    // niceTop(0, 5) gives 100, the range shown before any bars arrive.
    energyAxis_->setRange(0, niceTop(0, 5));
    showMonthSeries(this, chart, series_, monthAxis_, energyAxis_);
}

void EnergyChart::setBars(const QStringList& labels, const std::vector<double>& values) {
    // Removes every existing bar before the new values are appended.
    bars_->remove(0, bars_->count());
    // Empty labels fall back to the month numbers.
    monthAxis_->setCategories(labels.isEmpty() ? monthNumbers() : labels);
    double highest = 0;
    for (double v : values) {
        bars_->append(v);
        highest = std::max(highest, v);
    }
    energyAxis_->setRange(0, niceTop(highest, 5));
}

void EnergyChart::setNote(const QString& note) {
    // An unchanged note skips retitling the chart.
    if (note == note_) return;
    note_ = note;
    // Chart titles take rich text: the note goes in a smaller, plain second line.
    chart()->setTitle(note_.isEmpty() ? title_
                                      : title_ +
                                            QStringLiteral("<br><span style=\"font-weight:normal; "
                                                           "font-size:small\">") +
                                            note_.toHtmlEscaped() + QStringLiteral("</span>"));
}

}  // namespace juv
