// The report's fixed pictures, painted as vectors so that they stay crisp in a
// PDF and on paper at any resolution.
#pragma once

#include <QPainter>
#include <QSizeF>

#include "report/report_template.h"

namespace juv {

// Paints a drawing into a field of `size` millimetres; the painter's unit is one
// millimetre and its origin the field's top-left corner. A block title draws `title`
// when given (the word in the interface language), else its designed word.
void drawArtwork(QPainter& painter, Artwork artwork, const QSizeF& size, const QString& title = {});

}  // namespace juv
