// Renders the program's icon from its SVG drawing into the PNG sizes of the desktop's icon
// theme: render_icons SOURCE.svg OUTDIR SIZE... writes OUTDIR/juv-design-SIZE.png.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    // Needs at least the source, the output folder and one size, since arguments[0] is the program
    // itself.
    if (arguments.size() < 4) {
        std::fprintf(stderr, "usage: render_icons SOURCE.svg OUTDIR SIZE...\n");
        return 1;
    }
    QSvgRenderer renderer(arguments[1]);
    if (!renderer.isValid()) {
        std::fprintf(stderr, "render_icons: %s is no SVG drawing\n", qPrintable(arguments[1]));
        return 1;
    }
    const QDir out(arguments[2]);
    // Sizes are rendered in the order given, and the first failed write ends the run with the
    // later sizes unwritten.
    for (qsizetype i = 3; i < arguments.size(); ++i) {
        // toInt gives 0 for text that is not a number.
        const int size = arguments[i].toInt();
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            renderer.render(&painter);
        }
        // QSaveFile replaces the target only on commit, so a failed save leaves any earlier PNG in
        // place.
        QSaveFile file(out.filePath(QStringLiteral("juv-design-%1.png").arg(size)));
        if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit()) {
            std::fprintf(stderr, "render_icons: cannot write %s\n", qPrintable(file.fileName()));
            return 1;
        }
    }
    return 0;
}
