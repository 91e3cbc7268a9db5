/*
 * Tests decodePicture and pictureDecodes: a JPEG is scaled down to fit a box while keeping its
 * shape, and is never enlarged. Bytes that are not a JPEG give a null image, a false check and a
 * non-empty reason. encoded and filled build solid-coloured test images as byte strings in a
 * chosen format. keep collects Qt's log messages into said, so a test can require that empty input
 * stays silent.
 */
#include "report/picture_decode.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QStringList>

#include <string>

#include "tests/report/report_fixture.h"

namespace juv {
namespace {

std::string encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes.toStdString();
}

QImage filled(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(30, 90, 160));
    return image;
}

// Everything Qt says while a test runs.
QStringList said;
void keep(QtMsgType, const QMessageLogContext&, const QString& text) { said << text; }

TEST(PictureDecode, AJpegFitsItsBoxWithItsShapeAndIsNeverEnlarged) {
    test::ensureGuiApplication();
    const std::string jpeg = encoded(filled(200, 100), "JPG");
    // A 200x100 image in a 50x50 box is limited by its width: the scale is 0.25, giving 50x25.
    EXPECT_EQ(decodePicture(jpeg, QSize(50, 50)).size(), QSize(50, 25));
    // A box larger than the image leaves it at its own 200x100.
    EXPECT_EQ(decodePicture(jpeg, QSize(400, 400)).size(), QSize(200, 100));
    // An invalid QSize sets no box, so the image keeps its own size.
    EXPECT_EQ(decodePicture(jpeg, QSize()).size(), QSize(200, 100));
    EXPECT_TRUE(pictureDecodes(jpeg));
}

TEST(PictureDecode, WhatIsNoJpegGivesNoPictureAndAReasonWithoutTalking) {
    test::ensureGuiApplication();
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"text", "no picture at all"},
        {"png", encoded(filled(20, 20), "PNG")},
        {"end marker only", "\xFF\xD9"},
    };
    for (const auto& c : cases) {
        said.clear();
        // The handler is installed only around the two calls and restored before the expectations,
        // so gtest's own output is never collected.
        const QtMessageHandler previous = qInstallMessageHandler(keep);
        QString reason;
        const QImage image = decodePicture(c.bytes, QSize(64, 64), &reason);
        const bool decodes = pictureDecodes(c.bytes);
        qInstallMessageHandler(previous);
        EXPECT_TRUE(image.isNull()) << c.name;
        EXPECT_FALSE(decodes) << c.name;
        // Every failure must still give a reason, even when nothing is logged.
        EXPECT_FALSE(reason.isEmpty()) << c.name;
        // A row without a picture is normal: nothing on the terminal.
        if (c.bytes.empty()) {
            EXPECT_TRUE(said.isEmpty()) << said.join('\n').toStdString();
        }
    }
}

}  // namespace
}  // namespace juv
