// An integer spin field whose text is free: while the user types it may be empty
// or a lone "-", and every keystroke counts. The arrows, the cursor keys and the
// mouse wheel step the value within the range.
#pragma once

#include <QAbstractSpinBox>
#include <QString>

namespace juv {

class NumberField : public QAbstractSpinBox {
    Q_OBJECT
public:
    explicit NumberField(QWidget* parent = nullptr);

    using QAbstractSpinBox::lineEdit;  // where the user types

    QString text() const;
    // From code: shows the text and reports nothing.
    void setText(const QString& text);
    void setRange(int minimum, int maximum);
    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The user changed the text: typed, stepped, or left the field with a number
    // outside the range, which is then put back into the range.
    void edited(const QString& text);

protected:
    StepEnabled stepEnabled() const override;

private:
    void userSets(const QString& text);
    void clampOnLeave();
    bool value(int& number) const;

    int minimum_ = 0;
    int maximum_ = 99;
};

}  // namespace juv
