/*
 * Keeps a column of labels lined up with row widgets that live in other containers: each caption
 * takes its row's top and height, mapped through global coordinates into this column. The
 * positions are recomputed when the column moves, resizes or is shown, and, through event filters
 * on the row and on each of its ancestors below the shared one, when any of those moves, resizes
 * or is shown.
 */
#include "ui/caption_column.h"

#include <QEvent>
#include <algorithm>

namespace juv {

CaptionColumn::CaptionColumn(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}

QLabel* CaptionColumn::addCaption(const QString& text, QWidget* row) {
    auto* caption = new QLabel(text, this);
    caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    entries_.push_back({caption, row});
    // The row moves when its own layout or any container around it moves.
    for (QWidget* w = row; w != nullptr && !w->isAncestorOf(this); w = w->parentWidget())
        w->installEventFilter(this);
    updateGeometry();
    place();
    return caption;
}

QSize CaptionColumn::sizeHint() const {
    int width = 0;
    for (const Entry& e : entries_) width = std::max(width, e.caption->sizeHint().width());
    // The width is that of the widest caption plus 6 pixels; a height of 0 leaves the height to
    // the layout.
    return {width + 6, 0};
}

QSize CaptionColumn::minimumSizeHint() const { return sizeHint(); }

bool CaptionColumn::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize ||
        event->type() == QEvent::Show)
        place();
    return QWidget::eventFilter(watched, event);
}

void CaptionColumn::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

void CaptionColumn::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    place();
}

void CaptionColumn::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    place();
}

void CaptionColumn::place() {
    for (const Entry& e : entries_) {
        // The QPointer turns null once the row widget is destroyed, and that caption then stays
        // where it was last placed.
        if (!e.row) continue;
        const int y = mapFromGlobal(e.row->mapToGlobal(QPoint(0, 0))).y();
        e.caption->setGeometry(0, y, width(), e.row->height());
    }
}

}  // namespace juv
