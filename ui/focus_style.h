// The program's style: the desktop's own, with a clear frame around the push button
// that has the keyboard focus (the plain styles mark it with a faint dotted line).
#pragma once

#include <QProxyStyle>

namespace juv {

class FocusFrameStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
};

// Makes the application's style a FocusFrameStyle over the style in use; once.
void installFocusFrames();

}  // namespace juv
