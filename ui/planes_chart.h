// The Result page's chart of the sky model's planes: the monthly irradiation on each plane
// in use, a bar set per plane, named in the legend by its strings and angles.
#pragma once

#include <QChartView>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <vector>

class QBarSeries;
class QBarCategoryAxis;
class QValueAxis;

namespace juv {

class PlanesChart;

// The named display of one series: it is never drawn itself, it hands what it holds to its
// chart. Shown or hidden, the chart draws the series or leaves it out.
class PlaneSeries : public QWidget {
    Q_OBJECT
public:
    PlaneSeries(const QString& name, PlanesChart* chart);
    void setBars(const std::vector<double>& values);
    void setNote(const QString& note);
    void setVisible(bool visible) override;

    const std::vector<double>& values() const { return values_; }
    const QString& note() const { return note_; }
    bool shown() const { return shown_; }

private:
    PlanesChart* chart_;
    std::vector<double> values_;
    QString note_;
    bool shown_ = false;
};

class PlanesChart : public QChartView {
    Q_OBJECT
public:
    PlanesChart(const QString& title, const QString& leftAxis, QWidget* parent = nullptr);
    // The series of the plane 1, 2, 3 in use, each under its display name.
    PlaneSeries* addSeries(const QString& name);
    // Draws the series again from their displays.
    void refresh();
    QBarSeries* series() const { return bars_; }

private:
    std::vector<PlaneSeries*> series_;
    QBarSeries* bars_;
    QBarCategoryAxis* monthAxis_;
    QValueAxis* valueAxis_;
};

}  // namespace juv
