#include "report/picture_decode.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QImageReader>

namespace juv {

QImage decodePicture(std::string_view bytes, QSize fit, QString* error) {
    // No picture at all (a row without one, a cleared box): the JPEG decoder would complain
    // on the terminal about the empty stream.
    if (bytes.empty()) {
        if (error != nullptr)
            *error = QCoreApplication::translate("QImageReader", "Unable to read image data");
        return {};
    }
    QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    // The catalogue holds JPEG; other data is no picture, whatever it might decode as.
    QImageReader reader(&buffer, "JPG");
    reader.setAutoDetectImageFormat(false);
    const QSize full = reader.size();
    if (!fit.isEmpty() && full.isValid() &&
        (full.width() > fit.width() || full.height() > fit.height()))
        reader.setScaledSize(full.scaled(fit, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    QImage image = reader.read();
    if (image.isNull() && error != nullptr) *error = reader.errorString();
    return image;
}

bool pictureDecodes(std::string_view bytes) {
    return !decodePicture(bytes, QSize(64, 64)).isNull();
}

}  // namespace juv
