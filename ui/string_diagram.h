// The wiring picture of the "Result" page: the strings A, B and C as rows of
// modules, each cabled to the one inverter, which feeds the grid. The six wiring
// texts are labels placed on the picture.
#pragma once

#include <QLabel>
#include <QWidget>

namespace juv {

class StringDiagram : public QWidget {
    Q_OBJECT
public:
    explicit StringDiagram(QWidget* parent = nullptr);

    // Puts the "Parallel n Group" and "Series n Block" labels of string `index`
    // (0 A, 1 B, 2 C) onto the picture, above and below its modules.
    void placeLabels(int index, QLabel* parallel, QLabel* series);
    // The counts of string `index`: parallel strings and modules per string.
    void setCounts(int index, int parallel, int perString);
    // The rows of modules drawn for string `index`: none for a string without modules,
    // one for a single string, two (standing for all) for parallel strings.
    int drawnRows(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static int bandTop(int index);
    int parallel_[3] = {0, 0, 0};
    int perString_[3] = {0, 0, 0};
    QLabel* series_[3] = {nullptr, nullptr, nullptr};
    void placeSeries(int index);
};

}  // namespace juv
