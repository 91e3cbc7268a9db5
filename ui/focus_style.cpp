/*
 * Draws a focus ring on push buttons over the current style. drawControl lets the base style draw
 * first and then strokes a 2-pixel rounded rectangle in the highlight colour; installFocusFrames
 * wraps the application's style.
 */
#include "ui/focus_style.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOption>

namespace juv {

void FocusFrameStyle::drawControl(ControlElement element, const QStyleOption* option,
                                  QPainter* painter, const QWidget* widget) const {
    QProxyStyle::drawControl(element, option, painter, widget);
    if (element != CE_PushButton || !(option->state & State_HasFocus)) return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(option->palette.color(QPalette::Highlight), 2));
    painter->setBrush(Qt::NoBrush);
    // The 1.5-pixel inset keeps the 2-pixel pen inside the button's rectangle.
    painter->drawRoundedRect(QRectF(option->rect).adjusted(1.5, 1.5, -1.5, -1.5), 3, 3);
    painter->restore();
}

void installFocusFrames() {
    // Returns if the style is already a FocusFrameStyle, so repeated calls do not nest wrappers.
    if (dynamic_cast<FocusFrameStyle*>(QApplication::style()) != nullptr) return;
    // The wrapper is created from the name of the style in use.
    QApplication::setStyle(new FocusFrameStyle(QApplication::style()->name()));
}

}  // namespace juv
