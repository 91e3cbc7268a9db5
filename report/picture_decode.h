// Decoding a stored picture at the size it is shown at. A large photograph decoded at
// full size can pass Qt's allocation limit (a 6000 x 6000 JPEG needs 144 MB) although
// it is shown a few hundred pixels wide; decoded to fit its place it always shows.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <string_view>

namespace juv {

// The JPEG picture scaled down (never up) to fit `fit` with its proportions kept, or a null
// image when the bytes do not decode (with the decoder's reason in `error` when given).
// An invalid or empty `fit` decodes at full size.
QImage decodePicture(std::string_view bytes, QSize fit, QString* error = nullptr);

// Whether the bytes decode as a JPEG picture (checked at a small size, which reads the whole
// stream without allocating the full image).
bool pictureDecodes(std::string_view bytes);

}  // namespace juv
