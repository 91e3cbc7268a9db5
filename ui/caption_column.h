// A column of row captions for rows that live in other containers (the inputs of
// the string groups, the cable groups): each caption follows the height of its
// row's widget wherever that widget's layout puts it.
#pragma once

#include <QLabel>
#include <QPointer>
#include <QWidget>
#include <vector>

namespace juv {

class CaptionColumn : public QWidget {
    Q_OBJECT
public:
    explicit CaptionColumn(QWidget* parent = nullptr);

    // A caption for the row that `row` stands in; `row` must share an ancestor with
    // this column.
    QLabel* addCaption(const QString& text, QWidget* row);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void place();

    struct Entry {
        QLabel* caption;
        QPointer<QWidget> row;
    };
    std::vector<Entry> entries_;
};

}  // namespace juv
