// The bar chart of the monthly specific energy on the "ProjectInfo" page: one bar
// series of twelve red bars labelled with the month numbers.
#pragma once

#include <QChartView>
#include <QString>
#include <QStringList>
#include <vector>

class QBarSet;
class QBarSeries;
class QBarCategoryAxis;
class QValueAxis;

namespace juv {

struct ChartCaptions {
    QString title, bottomAxis, leftAxis;
};

class EnergyChart : public QChartView {
    Q_OBJECT
public:
    explicit EnergyChart(const ChartCaptions& captions, QWidget* parent = nullptr);

    // Replaces all bars; no labels and no values give an empty chart.
    void setBars(const QStringList& labels, const std::vector<double>& values);
    // A line under the title (the site model the energies come from); empty for none.
    void setNote(const QString& note);
    QString note() const { return note_; }

    QBarSeries* series() const { return series_; }
    QBarSet* bars() const { return bars_; }
    QBarCategoryAxis* monthAxis() const { return monthAxis_; }
    QValueAxis* energyAxis() const { return energyAxis_; }

private:
    QBarSeries* series_;
    QBarSet* bars_;
    QBarCategoryAxis* monthAxis_;
    QValueAxis* energyAxis_;
    QString title_, note_;
};

}  // namespace juv
