#include "ui/choice_box.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QListView>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace juv {

ChoiceBox::ChoiceBox(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(8);
    setMaxVisibleItems(20);
    // Installed after the popup's own filter, so it sees the typed keys first.
    view()->installEventFilter(this);
}

void ChoiceBox::setShownText(const QString& text) {
    if (shown_ == text) return;
    shown_ = text;
    update();
}

void ChoiceBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QRect textRect =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // While the user types, the box shows what is typed.
    const QString text = filter_.isEmpty() ? shown_ : filter_;
    option.currentText = fontMetrics().elidedText(text, Qt::ElideRight, textRect.width());
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

bool ChoiceBox::filterKey(const QKeyEvent* event) {
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    if (event->key() == Qt::Key_Backspace) {
        if (filter_.isEmpty()) return false;
        filter_.chop(1);
    } else {
        const QString typed = event->text();
        if (typed.isEmpty() || !typed.at(0).isPrint()) return false;
        filter_ += typed;
    }
    applyFilter();
    return true;
}

void ChoiceBox::keyPressEvent(QKeyEvent* event) {
    if (count() > 0 && filterKey(event)) {
        if (!view()->isVisible()) {
            showPopup();
            applyFilter();  // showing the popup moved to the box's current item
        }
        return;
    }
    QComboBox::keyPressEvent(event);
}

bool ChoiceBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view() && event->type() == QEvent::KeyPress &&
        filterKey(static_cast<QKeyEvent*>(event)))
        return true;
    return QComboBox::eventFilter(watched, event);
}

void ChoiceBox::applyFilter() {
    auto* list = qobject_cast<QListView*>(view());
    if (list == nullptr) return;
    int first = -1;
    for (int row = 0; row < count(); ++row) {
        const bool match = itemText(row).contains(filter_, Qt::CaseInsensitive);
        list->setRowHidden(row, !match);
        if (match && first < 0) first = row;
    }
    // The open popup takes the height of what it now shows, no blank rows below.
    if (view()->isVisible()) QComboBox::showPopup();
    // Enter picks the first match until the user moves on.
    if (!filter_.isEmpty() && first >= 0)
        list->setCurrentIndex(model()->index(first, modelColumn(), rootModelIndex()));
    update();
}

void ChoiceBox::hidePopup() {
    QComboBox::hidePopup();
    if (filter_.isEmpty()) return;
    filter_.clear();
    applyFilter();  // the next popup shows the whole list
}

}  // namespace juv
