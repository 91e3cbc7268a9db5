/*
 * An integer field built on QAbstractSpinBox whose value is simply the line edit's text, parsed on
 * demand. Typing is filtered by numberFieldAccepts; the range shapes the arrow steps, the arrows'
 * enabled state, the width and the clamp applied when editing finishes, but not what can be typed.
 * Changes the user makes (typing, arrows, clamping) emit edited, while setText from code is
 * silent.
 */
#include "ui/number_field.h"

#include <QLineEdit>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <algorithm>

#include "engine/number_input.h"

namespace juv {

NumberField::NumberField(QWidget* parent) : QAbstractSpinBox(parent) {
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    setKeyboardTracking(true);
    setAccelerated(false);
    connect(lineEdit(), &QLineEdit::textEdited, this, &NumberField::edited);
    connect(this, &QAbstractSpinBox::editingFinished, this, &NumberField::clampOnLeave);
}

QString NumberField::text() const { return lineEdit()->text(); }

void NumberField::setText(const QString& text) {
    if (lineEdit()->text() == text) return;  // keep the cursor where the user left it
    const QSignalBlocker blocker(lineEdit());
    lineEdit()->setText(text);
    update();  // the arrows' enabled look follows the value
}

void NumberField::setRange(int minimum, int maximum) {
    minimum_ = minimum;
    // An inverted range collapses onto its minimum: setRange(5, 2) gives 5 … 5.
    maximum_ = std::max(minimum, maximum);
    update();
}

bool NumberField::value(int& number) const {
    bool ok = false;
    // Empty or non-numeric text fails here; callers treat that as "no number".
    number = lineEdit()->text().toInt(&ok);
    return ok;
}

void NumberField::userSets(const QString& text) {
    if (text == lineEdit()->text()) return;
    setText(text);
    emit edited(text);
}

void NumberField::stepBy(int steps) {
    if (isReadOnly()) return;
    int number = 0;
    // An empty or unparsable text steps from 0 brought into range: with 1 … 10 an up step from
    // empty gives 1 + 1 = 2.
    if (!value(number)) number = std::clamp(0, minimum_, maximum_);
    // Widened so that a value near INT_MAX plus a step cannot overflow before the clamp.
    const long long target = static_cast<long long>(number) + steps;
    const int next = static_cast<int>(std::clamp<long long>(target, minimum_, maximum_));
    userSets(QString::number(next));
    lineEdit()->selectAll();
}

// A number outside the range typed by hand goes back into the range when the
// user leaves the field, as a spin field does.
void NumberField::clampOnLeave() {
    if (isReadOnly()) return;
    int number = 0;
    if (!value(number)) return;
    const int clamped = std::clamp(number, minimum_, maximum_);
    if (clamped != number) userSets(QString::number(clamped));
}

// Rejected input is Invalid, not Intermediate, so the keystroke never reaches the text.
QValidator::State NumberField::validate(QString& input, int&) const {
    return numberFieldAccepts(input.toStdString()) ? QValidator::Acceptable : QValidator::Invalid;
}

void NumberField::fixup(QString&) const {}  // the text stays as the user left it

QAbstractSpinBox::StepEnabled NumberField::stepEnabled() const {
    if (isReadOnly() || !isEnabled()) return StepNone;
    int number = 0;
    // Without a number both arrows stay enabled, since stepBy can still start from 0 in range.
    if (!value(number)) return StepUpEnabled | StepDownEnabled;
    StepEnabled steps = StepNone;
    if (number < maximum_) steps |= StepUpEnabled;
    if (number > minimum_) steps |= StepDownEnabled;
    return steps;
}

QSize NumberField::sizeHint() const {
    ensurePolished();
    const QFontMetrics metrics(font());
    // The wider bound's text plus one digit of room: for -5 … 100 it measures "100" and adds a
    // "0".
    const int textWidth = std::max(metrics.horizontalAdvance(QString::number(minimum_)),
                                   metrics.horizontalAdvance(QString::number(maximum_))) +
                          metrics.horizontalAdvance(QLatin1Char('0'));
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    const QSize content(textWidth + 4, lineEdit()->sizeHint().height());
    return style()->sizeFromContents(QStyle::CT_SpinBox, &option, content, this);
}

// Layouts may not squeeze the field below the width that fits both bounds.
QSize NumberField::minimumSizeHint() const { return sizeHint(); }

}  // namespace juv
