// juv-build-guide: renders a user-guide HTML file to an A4 PDF document.
//
//   juv-build-guide GUIDE.html OUTPUT.pdf
//
// The guide may show the window's own pictures through these image names:
// juv:logo, juv:help-picture, juv:mark-ok, juv:mark-warning, juv:mark-danger and
// juv:page-1 .. juv:page-5 (the page number badges of the tabs).
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPageSize>
#include <QPdfWriter>
#include <QString>
#include <QStringDecoder>
#include <QTextDocument>
#include <QUrl>
#include <cstdio>

#include "ui/artwork.h"

namespace {

void fail(const QString& message) {
    std::fprintf(stderr, "juv-build-guide: %s\n", qPrintable(message));
}

// The marks and badges are 16 x 16 on screen; enlarged so that they print smoothly.
QImage enlarged(const QPixmap& pixmap) {
    return pixmap.toImage().scaled(pixmap.width() * 4, pixmap.height() * 4, Qt::KeepAspectRatio,
                                   Qt::SmoothTransformation);
}

void addPictures(QTextDocument& document) {
    const auto add = [&document](const char* name, const QImage& image) {
        document.addResource(QTextDocument::ImageResource, QUrl(QString::fromLatin1(name)), image);
    };
    add("juv:logo", juv::artwork::drawnLogo(QSize(400, 160)).toImage());
    add("juv:help-picture", juv::artwork::helpPicture(QSize(1240, 248)).toImage());
    add("juv:mark-ok", enlarged(juv::artwork::markPixmap(juv::cmOk)));
    add("juv:mark-warning", enlarged(juv::artwork::markPixmap(juv::cmWarning)));
    add("juv:mark-danger", enlarged(juv::artwork::markPixmap(juv::cmDanger)));
    for (int page = 1; page <= 5; ++page) {
        const QByteArray name = "juv:page-" + QByteArray::number(page);
        add(name.constData(), enlarged(juv::artwork::pageBadge(page)));
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Runs during the build, where there is no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);

    if (argc != 3) {
        fail(QStringLiteral("usage: juv-build-guide GUIDE.html OUTPUT.pdf"));
        return 2;
    }
    const QString input = QString::fromLocal8Bit(argv[1]);
    const QString output = QString::fromLocal8Bit(argv[2]);

    QFile source(input);
    if (!source.open(QIODevice::ReadOnly)) {
        fail(input + QStringLiteral(": ") + source.errorString());
        return 1;
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString html = utf8.decode(source.readAll());
    if (utf8.hasError()) {
        fail(input + QStringLiteral(": not UTF-8"));
        return 1;
    }

    QTextDocument document;
    // The guide's style sheet sets the fonts of the text; this one is for the page numbers.
    document.setDefaultFont(QFont(QStringLiteral("Liberation Sans"), 9));
    addPictures(document);
    document.setHtml(html);

    {
        QPdfWriter writer(output);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(600);
        writer.setTitle(document.metaInformation(QTextDocument::DocumentTitle));
        writer.setCreator(QStringLiteral("juv-build-guide"));
        // The writer has no margins, so the document lays itself out with its own margin
        // of 2 cm on every side and numbers the pages in the bottom margin.
        document.print(&writer);
    }
    if (QFileInfo(output).size() == 0) {
        fail(output + QStringLiteral(": nothing written"));
        return 1;
    }
    return 0;
}
