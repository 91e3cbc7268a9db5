#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>

namespace juv::test {

// A valid JPEG photograph larger than Qt decodes whole by default: 6000 x 6000 needs 144 MB
// at full size. Plain red, so that a picture shown from it can be recognised.
inline QByteArray largePhotoJpeg() {
    QImage photo(6000, 6000, QImage::Format_RGB32);
    photo.fill(QColor(200, 40, 40));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "JPG", 30);
    return jpeg;
}

}  // namespace juv::test
