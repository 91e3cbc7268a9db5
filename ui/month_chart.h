// What the month charts of the Result page share: the plain look of the chart, the smaller
// font of the axis labels and the months as numbers.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

class QAbstractAxis;
class QAbstractSeries;
class QChart;
class QChartView;

namespace juv {

// A chart without animation or round corners, with `margin` pixels about it and the title
// in `font`, bold.
QChart* plainChart(const QFont& font, const QString& title, int margin);

// Puts `series` on the months below and the values at the left, and `chart` in `view`,
// drawn smooth in a panel's frame.
void showMonthSeries(QChartView* view, QChart* chart, QAbstractSeries* series,
                     QAbstractAxis* months, QAbstractAxis* values);

// `font` a point smaller, for axis labels and legends, but not below 6 points.
QFont smallerFont(QFont font);

// The months as their numbers, 1 to 12.
QStringList monthNumbers();

}  // namespace juv
