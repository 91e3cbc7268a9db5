/*
 * Helpers that give the Result page's month charts one look: plainChart makes the bare chart, and
 * showMonthSeries adds the two axes, binds the series to them and hands the chart to the view. The
 * series must already be in the chart before showMonthSeries, since Qt attaches an axis only to a
 * series the chart holds.
 */
#include "ui/month_chart.h"

#include <QAbstractAxis>
#include <QAbstractSeries>
#include <QChart>
#include <QChartView>
#include <algorithm>

namespace juv {

QChart* plainChart(const QFont& font, const QString& title, int margin) {
    auto* chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(margin, margin, margin, margin));
    QFont titleFont = font;
    titleFont.setBold(true);
    chart->setTitleFont(titleFont);
    chart->setTitle(title);
    return chart;
}

void showMonthSeries(QChartView* view, QChart* chart, QAbstractSeries* series,
                     QAbstractAxis* months, QAbstractAxis* values) {
    chart->addAxis(months, Qt::AlignBottom);
    chart->addAxis(values, Qt::AlignLeft);
    series->attachAxis(months);
    series->attachAxis(values);
    view->setChart(chart);
    view->setRenderHint(QPainter::Antialiasing);
    view->setFrameShape(QFrame::StyledPanel);
}

QFont smallerFont(QFont font) {
    // Example: 9 pt becomes 8 pt and 6.5 pt becomes 6; a pixel-sized font reports -1 points and so
    // also gets 6.
    font.setPointSizeF(std::max(6.0, font.pointSizeF() - 1));
    return font;
}

QStringList monthNumbers() {
    QStringList months;
    for (int m = 1; m <= 12; ++m) months << QString::number(m);
    return months;
}

}  // namespace juv
