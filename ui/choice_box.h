// A drop-down list that shows a given text, whether or not it is one of its
// items: the country, city, maker and type lists show prompts such as
// "Choose Country !" that the user cannot pick. Not editable by typing.
//
// Typing filters the list: the popup opens with the items that hold the typed text
// anywhere in their name (letter case ignored), so a type is found by any part of
// its name among several hundred. Backspace takes back a letter; Enter or a click
// picks the item as usual.
#pragma once

#include <QComboBox>
#include <QString>

namespace juv {

class ChoiceBox : public QComboBox {
    Q_OBJECT
public:
    explicit ChoiceBox(QWidget* parent = nullptr);

    void setShownText(const QString& text);
    const QString& shownText() const { return shown_; }

    // The text typed since the popup opened; empty when not filtering.
    const QString& filterText() const { return filter_; }

    void hidePopup() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Takes a key typed on the box or in its popup; false when it is not for the filter.
    bool filterKey(const QKeyEvent* event);
    void applyFilter();

    QString shown_;
    QString filter_;
};

}  // namespace juv
