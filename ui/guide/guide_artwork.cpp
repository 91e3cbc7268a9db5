// juv-guide-artwork: writes the window's own drawings that the user guides show, as PNG
// pictures, into a folder:
//
//   juv-guide-artwork OUTDIR
//
// logo.png, help-picture.png and the marks of the checks, mark-ok.png, mark-warning.png
// and mark-danger.png. The guides' pictures of the window come from juv-screenshots.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QString>
#include <cstdio>

#include "ui/artwork.h"

namespace {

// The marks are 16 x 16 on screen; enlarged so that they print smoothly.
QImage enlarged(const QPixmap& pixmap) {
    return pixmap.toImage().scaled(pixmap.width() * 4, pixmap.height() * 4, Qt::KeepAspectRatio,
                                   Qt::SmoothTransformation);
}

}  // namespace

int main(int argc, char** argv) {
    // Runs during the build, where there is no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);

    if (argc != 2) {
        std::fprintf(stderr, "usage: juv-guide-artwork OUTDIR\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(out.path())) {
        std::fprintf(stderr, "juv-guide-artwork: cannot create %s\n", qPrintable(out.path()));
        return 1;
    }
    const struct {
        const char* file;
        QImage image;
    } pictures[] = {
        {"logo.png", juv::artwork::drawnLogo(QSize(400, 160)).toImage()},
        {"help-picture.png", juv::artwork::helpPicture(QSize(1240, 248)).toImage()},
        {"mark-ok.png", enlarged(juv::artwork::markPixmap(juv::cmOk))},
        {"mark-warning.png", enlarged(juv::artwork::markPixmap(juv::cmWarning))},
        {"mark-danger.png", enlarged(juv::artwork::markPixmap(juv::cmDanger))},
    };
    for (const auto& picture : pictures) {
        const QString file = out.filePath(QString::fromLatin1(picture.file));
        if (picture.image.isNull() || !picture.image.save(file)) {
            std::fprintf(stderr, "juv-guide-artwork: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
