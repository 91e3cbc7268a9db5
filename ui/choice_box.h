// A drop-down list that shows a given text, whether or not it is one of its
// items: the country, city, maker and type lists show prompts such as
// "Choose Country !" that the user cannot pick. Not editable by typing.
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

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString shown_;
};

}  // namespace juv
