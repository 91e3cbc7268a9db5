/*
 * Draws the monthly values of the planes as grouped bars. Each PlaneSeries is an invisible child
 * widget holding one plane's values, legend note and shown flag. Each of its setters calls the
 * chart's refresh, which rebuilds every bar set from the holders in the order they were added and
 * rescales the value axis to the highest bar.
 */
#include "ui/planes_chart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QLegend>
#include <QValueAxis>
#include <algorithm>
#include <array>
#include <cmath>

#include "ui/month_chart.h"

namespace juv {

namespace {

const std::array<QColor, 3> kPlaneColours = {QColor(220, 40, 40), QColor(40, 110, 200),
                                             QColor(240, 160, 30)};

// The top of the value axis on a round step above the highest bar.
double roundTop(double highest) {
    // Zero, negative and NaN heights all fail this test and give a top of 100.
    if (!(highest > 0)) return 100;
    const double step = std::pow(10.0, std::floor(std::log10(highest)));
    // For 437 the step is 100 and 458.85 rounds up to 500; for 1000 the step is 1000 and 1050
    // rounds up to 2000.
    return std::ceil(highest * 1.05 / step) * step;
}

}  // namespace

PlaneSeries::PlaneSeries(const QString& name, PlanesChart* chart) : QWidget(chart), chart_(chart) {
    setObjectName(name);
    // The base class is called directly so that construction triggers no refresh; shown_ stays
    // false until setVisible(true).
    QWidget::setVisible(false);
}

void PlaneSeries::setBars(const std::vector<double>& values) {
    values_ = values;
    chart_->refresh();
}

void PlaneSeries::setNote(const QString& note) {
    note_ = note;
    chart_->refresh();
}

// Hidden for good: the chart draws what it holds.
void PlaneSeries::setVisible(bool visible) {
    shown_ = visible;
    QWidget::setVisible(false);
    chart_->refresh();
}

PlanesChart::PlanesChart(const QString& title, const QString& leftAxis, QWidget* parent)
    : QChartView(parent),
      bars_(new QBarSeries),
      monthAxis_(new QBarCategoryAxis),
      valueAxis_(new QValueAxis) {
    QChart* chart = plainChart(font(), title, 2);
    chart->legend()->setVisible(true);
    chart->legend()->setAlignment(Qt::AlignRight);
    chart->addSeries(bars_);
    const QFont small = smallerFont(font());
    chart->legend()->setFont(small);
    monthAxis_->setCategories(monthNumbers());
    monthAxis_->setLabelsFont(small);
    valueAxis_->setLabelFormat(QStringLiteral("%g"));
    valueAxis_->setLabelsFont(small);
    valueAxis_->setTitleText(leftAxis);
    valueAxis_->setTitleFont(small);
    // Three ticks give lines at zero, the middle and the top, for example 0, 250 and 500.
    valueAxis_->setTickCount(3);
    showMonthSeries(this, chart, bars_, monthAxis_, valueAxis_);
}

PlaneSeries* PlanesChart::addSeries(const QString& name) {
    series_.push_back(new PlaneSeries(name, this));
    return series_.back();
}

void PlanesChart::refresh() {
    // Each call discards all bar sets and builds them anew, so setting both the bars and the note
    // of one series rebuilds the chart twice.
    bars_->clear();
    double highest = 0;
    std::size_t colour = 0;
    for (const PlaneSeries* s : series_) {
        if (!s->shown() || s->values().empty()) continue;
        auto* set = new QBarSet(s->note());
        // Only drawn sets take a colour, so when the first series is hidden the second gets the
        // first colour, and a fourth drawn set wraps back to the first colour.
        set->setColor(kPlaneColours[colour++ % kPlaneColours.size()]);
        for (double v : s->values()) {
            set->append(v);
            highest = std::max(highest, v);
        }
        bars_->append(set);
    }
    // With nothing drawn, highest stays 0 and the axis runs from 0 to 100.
    valueAxis_->setRange(0, roundTop(highest));
}

}  // namespace juv
