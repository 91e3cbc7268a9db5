// The pictures of the check marks: green tick, yellow warning triangle, red cross. The
// window shows them beside its figures and the report prints the same drawing, as
// vectors.
#pragma once

#include <QPainter>
#include <QRectF>

#include "engine/design_state.h"

namespace juv {

// Paints the mark scaled into `box` (drawn on a 16 x 16 grid); nothing for cmNone.
void drawMarkPicture(QPainter& painter, TCheckMark mark, const QRectF& box);

}  // namespace juv
