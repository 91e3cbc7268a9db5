// The window's own pictures, drawn with QPainter: the mark pictures, the page
// number badges of the tabs, the logo and the picture above the help text.
#pragma once

#include <QPixmap>
#include <QString>

#include "engine/design_state.h"

namespace juv::artwork {

constexpr int kMarkSize = 16;

// The 16 x 16 picture of a check mark with a transparent background: green tick,
// yellow warning triangle, red cross; a null pixmap for cmNone.
QPixmap markPixmap(TCheckMark mark);

// A small rounded badge with the page number, shown beside a tab caption.
QPixmap pageBadge(int number);

// The logo of the tab row: "000.bmp" of `folder` with the colour of its top-left
// pixel made transparent, or the drawn logo when the file is missing or unreadable.
QPixmap logo(const QString& folder, QSize size);
QPixmap drawnLogo(QSize size);

// The picture at the top of the "Help Info" tab.
QPixmap helpPicture(QSize size);

}  // namespace juv::artwork
