// Product pictures of the seed catalogue's inverter models, drawn rather than
// photographed: one clean illustration per size class.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace juv::seed {

enum class InverterShape {
    Wall,      // small wall box, wider than high (transformer models up to 2.5 kW)
    WallSlim,  // slim wall box, higher than wide (transformerless models)
    WallTall,  // tall wall box with cooling fins (5 and 6 kW)
    Cabinet,   // floor-standing cabinet (10 to 100 kW)
    Central,   // central inverter station of two or three bays (250 and 500 kW)
};

struct InverterPicture {
    InverterShape shape = InverterShape::Wall;
    QSize size;           // [px]; the aspect of the picture box that shows it
    QString model;        // printed on the name plate
    double ratingKw = 0;  // shown on the display
    int dcInputs = 1;     // DC plug pairs under a wall box
};

// Parses the picture column of the model list, for example "wall 340x320"; the shape
// words are wall, wall-slim, wall-tall, cabinet and central. Throws std::invalid_argument.
InverterPicture parsePictureColumn(const QString& column);

QImage drawInverter(const InverterPicture& picture);

// The picture as the bytes of a JPEG (JFIF) file.
QByteArray jpegBytes(const QImage& image);

}  // namespace juv::seed
