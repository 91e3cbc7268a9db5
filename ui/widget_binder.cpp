/*
 * Binds each named control of a PageModel to the widget with that object name under a root widget
 * and keeps the two in step both ways. The constructor looks each name up once; names found zero
 * or several times, or on a widget of the wrong class, go to unbound_ and are never touched again.
 * Edits and list picks go to the model through userTyped and userChose, and the model's listener
 * calls back with one name to apply or an empty name for windowChanged. apply writes a control
 * into its widget with the widget's signals blocked, so the write never comes back as a user edit.
 */
#include "ui/widget_binder.h"

#include "ui/fitted_label.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDebug>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QStringList>
#include <QTabBar>
#include <QTabWidget>
#include <exception>

#include "report/picture_decode.h"
#include "ui/artwork.h"
#include "ui/choice_box.h"
#include "ui/energy_chart.h"
#include "ui/number_field.h"
#include "ui/planes_chart.h"

namespace juv {

namespace {

QStringList toQt(const std::vector<std::string>& items) {
    QStringList list;
    list.reserve(static_cast<qsizetype>(items.size()));
    for (const auto& item : items) list << QString::fromStdString(item);
    return list;
}

QStringList itemsOf(const QComboBox* box) {
    QStringList list;
    for (int i = 0; i < box->count(); ++i) list << box->itemText(i);
    return list;
}

// The tab widget that holds `page` as one of its tabs, if any.
QTabWidget* tabWidgetOf(QWidget* page) {
    // Only the nearest tab widget above the page counts: if it does not hold the page as a tab,
    // the result is null even when a tab widget further up does.
    for (QWidget* w = page->parentWidget(); w != nullptr; w = w->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(w))
            return tabs->indexOf(page) >= 0 ? tabs : nullptr;
    return nullptr;
}

// bind and apply cast with static_cast by kind, so each kind is accepted only on the widget class
// those casts expect.
bool rightClass(ControlKind kind, QWidget* w) {
    switch (kind) {
        case ControlKind::Label:
        case ControlKind::Mark:
        case ControlKind::Picture:
            return qobject_cast<QLabel*>(w) != nullptr;
        case ControlKind::TextField:
            return qobject_cast<QLineEdit*>(w) != nullptr;
        case ControlKind::NumberInput:
            return qobject_cast<NumberField*>(w) != nullptr;
        case ControlKind::List:
            return qobject_cast<QComboBox*>(w) != nullptr;
        case ControlKind::Memo:
            return qobject_cast<QPlainTextEdit*>(w) != nullptr;
        case ControlKind::GroupBox:
            return qobject_cast<QGroupBox*>(w) != nullptr;
        case ControlKind::Page:
            return tabWidgetOf(w) != nullptr;
        case ControlKind::Chart:
            // Two classes pass as a chart; apply tells them apart with qobject_cast.
            return qobject_cast<EnergyChart*>(w) != nullptr ||
                   qobject_cast<PlaneSeries*>(w) != nullptr;
        case ControlKind::Button:
            return qobject_cast<QAbstractButton*>(w) != nullptr;
    }
    // Reached only for a kind value outside the enumerators.
    return false;
}

}  // namespace

WidgetBinder::WidgetBinder(PageModel& page, QWidget* root, QObject* parent)
    : QObject(parent), page_(page) {
    for (const std::string& name : page_.names()) {
        const auto found =
            root->findChildren<QWidget*>(QString::fromStdString(name), Qt::FindChildrenRecursively);
        // Zero matches and duplicate names both leave the name unbound.
        if (found.size() != 1 || !rightClass(page_.control(name).kind, found.front())) {
            unbound_.push_back(name);
            continue;
        }
        bind(name, found.front());
    }
    // The listener checks the guard first, so a call that arrives for a destroyed binder returns
    // without touching it.
    QPointer<WidgetBinder> self(this);
    listenerKey_ = page_.addListener([self](const std::string& name) {
        if (!self) return;
        // An empty name stands for a change of the whole window.
        if (name.empty())
            emit self->windowChanged();
        else
            self->apply(name);
    });
}

// Removing the listener stops the model from calling into a destroyed binder.
WidgetBinder::~WidgetBinder() { page_.removeListener(listenerKey_); }

QWidget* WidgetBinder::widget(const std::string& name) const {
    auto it = widgets_.find(name);
    // The stored pointer reads null once its widget is deleted, so apply skips that name.
    return it == widgets_.end() ? nullptr : it->second.data();
}

QString WidgetBinder::shownText(const std::string& text) {
    QString shown = QString::fromStdString(text);
    // The pair is replaced before lone carriage returns; in the other order, "a\r\nb" would become
    // two line breaks instead of one.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

void WidgetBinder::bind(const std::string& name, QWidget* w) {
    // Only user-facing signals are connected below (textEdited, edited, activated), so text and
    // indices set by apply do not feed back into the model.
    widgets_[name] = w;
    switch (page_.control(name).kind) {
        case ControlKind::TextField:
            connect(static_cast<QLineEdit*>(w), &QLineEdit::textEdited, this,
                    [this, name](const QString& text) { userTyped(name, text); });
            break;
        case ControlKind::NumberInput:
            connect(static_cast<NumberField*>(w), &NumberField::edited, this,
                    [this, name](const QString& text) { userTyped(name, text); });
            break;
        case ControlKind::List:
            connect(static_cast<QComboBox*>(w), &QComboBox::activated, this,
                    [this, name](int index) { userChose(name, index); });
            break;
        case ControlKind::Label:
            // Model text on labels is never interpreted as rich text.
            static_cast<QLabel*>(w)->setTextFormat(Qt::PlainText);
            break;
        case ControlKind::Memo:
            static_cast<QPlainTextEdit*>(w)->setReadOnly(true);
            // An output: its text can be selected with the mouse, but Tab passes it by.
            w->setFocusPolicy(Qt::ClickFocus);
            break;
        default:
            break;
    }
}

void WidgetBinder::userTyped(const std::string& name, const QString& text) {
    try {
        // Exceptions from the model are logged and dropped, so a rejected input does not escape
        // into Qt's event handling.
        page_.userType(name, text.toStdString());
    } catch (const std::exception& e) {
        qWarning("%s: %s", name.c_str(), e.what());
    }
}

// A pick that leaves the list as it was (the same item again) changes nothing and
// runs nothing; a pick of an item while the list shows a prompt is a change.
void WidgetBinder::userChose(const std::string& name, int index) {
    const Control& c = page_.control(name);
    if (index < 0 || index >= static_cast<int>(c.items.size())) return;
    // A list whose itemIndex is 2 but whose text is a prompt still accepts a pick of item 2,
    // because the texts differ.
    if (index == c.itemIndex && c.text == c.items[static_cast<size_t>(index)]) return;
    try {
        page_.userChoose(name, index);
    } catch (const std::exception& e) {
        qWarning("%s: %s", name.c_str(), e.what());
    }
}

void WidgetBinder::applyAll() {
    for (const auto& entry : widgets_) apply(entry.first);
    emit windowChanged();
}

void WidgetBinder::applyCommon(const Control& c, QWidget* w) {
    // WA_ForceDisabled: disabled by its own flag, not through a disabled container.
    if (w->testAttribute(Qt::WA_ForceDisabled) == c.enabled) w->setEnabled(c.enabled);
    // Same idea for visibility: isHidden equal to the wanted visibility means the state is wrong.
    if (w->isHidden() == c.visible) w->setVisible(c.visible);
}

void WidgetBinder::apply(const std::string& name) {
    QWidget* w = widget(name);
    if (w == nullptr) return;
    const Control& c = page_.control(name);
    const QSignalBlocker blocker(w);
    switch (c.kind) {
        case ControlKind::Label: {
            auto* label = static_cast<QLabel*>(w);
            const QString text = shownText(c.text);
            if (label->text() != text) label->setText(text);
            break;
        }
        case ControlKind::TextField: {
            auto* edit = static_cast<QLineEdit*>(w);
            const QString text = QString::fromStdString(c.text);
            // Writing only changed text keeps the cursor and any selection of a field the user is
            // in.
            if (edit->text() != text) {
                edit->setText(text);
                // The beginning shows while the user is elsewhere; the whole text is
                // in the tooltip when it is longer than the field.
                if (!edit->hasFocus()) edit->setCursorPosition(0);
                edit->setToolTip(tooltipText(text));
            }
            edit->setReadOnly(c.readOnly);
            // A read-only field is an output: Tab passes it by.
            edit->setFocusPolicy(c.readOnly ? Qt::ClickFocus : Qt::StrongFocus);
            break;
        }
        case ControlKind::NumberInput: {
            auto* field = static_cast<NumberField*>(w);
            field->setRange(c.minimum, c.maximum);
            field->setText(QString::fromStdString(c.text));
            field->setReadOnly(c.readOnly);
            break;
        }
        case ControlKind::List:
            applyList(c, w);
            break;
        case ControlKind::Memo: {
            auto* memo = static_cast<QPlainTextEdit*>(w);
            const QString text = shownText(c.text);
            if (memo->toPlainText() != text) memo->setPlainText(text);
            break;
        }
        case ControlKind::Mark: {
            auto* label = static_cast<QLabel*>(w);
            if (c.mark == cmNone)
                label->clear();
            else
                label->setPixmap(artwork::markPixmap(c.mark));
            break;
        }
        case ControlKind::Picture:
            applyPicture(name, c, w);
            break;
        case ControlKind::Page:
            applyPage(c, w);
            // Returns without applyCommon: a page's enabled and visible state lives on its tab,
            // set in applyPage, not on the page widget.
            return;
        case ControlKind::Chart:
            if (auto* series = qobject_cast<PlaneSeries*>(w)) {
                series->setBars(c.values);
                series->setNote(QString::fromStdString(c.text));
                series->setVisible(c.visible);  // never drawn itself: it is always hidden
                break;
            }
            static_cast<EnergyChart*>(w)->setBars(toQt(c.items), c.values);
            static_cast<EnergyChart*>(w)->setNote(QString::fromStdString(c.text));
            break;
        case ControlKind::GroupBox:
        case ControlKind::Button:
            break;
    }
    applyCommon(c, w);
}

void WidgetBinder::applyList(const Control& c, QWidget* w) {
    auto* box = static_cast<QComboBox*>(w);
    const QStringList items = toQt(c.items);
    // The items are rebuilt only when they differ, so an unchanged list is not cleared and
    // refilled.
    if (itemsOf(box) != items) {
        box->clear();
        box->addItems(items);
    }
    // An item is selected only when the model's text equals it; otherwise the index becomes -1 and
    // a ChoiceBox shows the model's text, such as a prompt, by itself.
    const bool itemShown = c.itemIndex >= 0 && c.itemIndex < box->count() &&
                           c.items[static_cast<size_t>(c.itemIndex)] == c.text;
    box->setCurrentIndex(itemShown ? c.itemIndex : -1);
    if (auto* choice = qobject_cast<ChoiceBox*>(box))
        choice->setShownText(QString::fromStdString(c.text));
}

void WidgetBinder::applyPicture(const std::string& name, const Control& c, QWidget* w) {
    auto* label = static_cast<QLabel*>(w);
    // The model's box is used only when both sides are positive; otherwise the label keeps the
    // geometry its layout gave it.
    if (c.width > 0 && c.height > 0) label->setGeometry(c.left, c.top, c.width, c.height);
    std::string& shown = shownPictures_[name];
    // The last bytes decoded are kept per name, so repeated applies of the same picture skip the
    // decode.
    if (shown == c.picture) return;  // decode only new bytes
    shown = c.picture;
    // Decoded at the size of its box, which it is stretched to.
    const QImage image = decodePicture(
        c.picture, c.width > 0 && c.height > 0 ? QSize(c.width, c.height) : label->size());
    // A picture that cannot be decoded leaves the label empty.
    if (image.isNull())
        label->clear();
    else
        label->setPixmap(QPixmap::fromImage(image));
}

void WidgetBinder::applyPage(const Control& c, QWidget* w) {
    QTabWidget* tabs = tabWidgetOf(w);
    // Page widgets were bound only when a tab widget holds them, so tabs is not null here.
    const int index = tabs->indexOf(w);
    // Blocking the tab widget keeps the tab changes below from emitting its change signals.
    const QSignalBlocker blocker(tabs);
    tabs->setTabEnabled(index, c.enabled);
    tabs->setTabVisible(index, c.visible);
    // the number badge beside the caption greys out with its tab
    if (QWidget* badge = tabs->tabBar()->tabButton(index, QTabBar::RightSide))
        badge->setEnabled(c.enabled);
    // Disabling the tab in front makes the tab bar move away from it; the page
    // in front is the model's business.
    const int current = page_.currentPage();
    // The model's current page is put back when the tab bar has moved away from it.
    if (current >= 0 && current < tabs->count() && tabs->currentIndex() != current)
        tabs->setCurrentIndex(current);
}

}  // namespace juv
