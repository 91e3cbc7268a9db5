// The user guides as the build made them (bin/en.pdf, bin/cn.pdf): every picture their HTML
// source names is in the PDF, every chapter has a bookmark to the page that starts with its
// heading and the contents give that page, the text is set in the guide's own fonts on A4;
// and the render step refuses to write a guide without its pictures or fonts. Read with the
// poppler tools, as a reader's PDF viewer would see the documents.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace {

const char* const kLanguages[] = {"en", "cn"};

// The program's standard output; a program that cannot start or fails is a test failure.
QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    const bool finished = process.waitForFinished(120000);
    EXPECT_TRUE(finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        << program.toStdString() << " " << arguments.join(' ').toStdString() << ": "
        << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString guidePdf(const QString& language) {
    return QStringLiteral(JUV_BIN_DIR "/") + language + QStringLiteral(".pdf");
}

QString source(const QString& language) {
    QFile file(QStringLiteral(JUV_GUIDE_SOURCE_DIR "/") + language + QStringLiteral(".html"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    return QString::fromUtf8(file.readAll());
}

// The pictures the source names, each once, as written in src="...".
QStringList sourcePictures(const QString& html) {
    QStringList pictures;
    static const QRegularExpression image(QStringLiteral("<img[^>]*\\ssrc=\"([^\"]+)\""));
    for (auto it = image.globalMatch(html); it.hasNext();) {
        const QString picture = it.next().captured(1);
        if (!pictures.contains(picture)) pictures.append(picture);
    }
    return pictures;
}

// Text without any white space and with ligatures taken apart, so that line breaks and the
// PDF's glyphs do not matter.
QString bare(QString text) {
    text = text.normalized(QString::NormalizationForm_KC);
    text.remove(QRegularExpression(QStringLiteral("\\s+")));
    return text;
}

QString withoutTags(QString html) {
    html.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    html.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    html.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    html.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return html.simplified();
}

// The chapter headings (h1) of the source, in order.
QStringList sourceChapters(const QString& html) {
    QStringList chapters;
    static const QRegularExpression heading(QStringLiteral("<h1[^>]*>(.*?)</h1>"),
                                            QRegularExpression::DotMatchesEverythingOption);
    for (auto it = heading.globalMatch(html); it.hasNext();)
        chapters.append(withoutTags(it.next().captured(1)));
    return chapters;
}

struct Bookmark {
    QString title;
    int page = 0;
};

// The top level of the PDF's outline, as poppler reads it.
std::vector<Bookmark> topBookmarks(const QString& pdf) {
    const QString xml =
        run(QStringLiteral("pdftohtml"), {QStringLiteral("-xml"), QStringLiteral("-i"),
                                          QStringLiteral("-q"), QStringLiteral("-stdout"), pdf});
    std::vector<Bookmark> bookmarks;
    QXmlStreamReader reader(xml);
    int outlineDepth = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QStringLiteral("outline")) ++outlineDepth;
        if (reader.isEndElement() && reader.name() == QStringLiteral("outline")) --outlineDepth;
        if (reader.isStartElement() && reader.name() == QStringLiteral("item") &&
            outlineDepth == 1) {
            const int page = reader.attributes().value(QStringLiteral("page")).toInt();
            bookmarks.push_back({reader.readElementText().simplified(), page});
        }
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return bookmarks;
}

QString pageText(const QString& pdf, int page) {
    return run(QStringLiteral("pdftotext"),
               {QStringLiteral("-enc"), QStringLiteral("UTF-8"), QStringLiteral("-f"),
                QString::number(page), QStringLiteral("-l"), QString::number(page), pdf,
                QStringLiteral("-")});
}

TEST(UserGuide, ShowsEveryPictureItsSourceNames) {
    for (const char* language : kLanguages) {
        SCOPED_TRACE(language);
        const QStringList pictures = sourcePictures(source(language));
        // Both guides show the five pages, the assistant's three dialogs and the report's
        // two pages of their own design.
        for (const char* shot : {"page1", "page2", "page3", "page4", "page5", "proposals-A",
                                 "inverters", "modules", "report", "details"})
            EXPECT_TRUE(pictures.contains(QString("%1/%2.png").arg(language, shot))) << shot;

        // Distinct image objects in the PDF by their size in pixels.
        QMap<QString, QSet<QString>> objectsBySize;
        const QStringList lines =
            run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), guidePdf(language)})
                .split('\n');
        for (const QString& line : lines.mid(2)) {
            const QStringList f = line.simplified().split(' ');
            // page num type width height color comp bpc enc interp object ID ...
            if (f.size() < 12 || f[2] != QStringLiteral("image")) continue;
            objectsBySize[f[3] + 'x' + f[4]].insert(f[10]);
        }
        QMap<QString, int> picturesBySize;
        for (const QString& picture : pictures) {
            const QImage image(QStringLiteral(JUV_GUIDE_WORK_DIR "/") + picture);
            ASSERT_FALSE(image.isNull()) << picture.toStdString();
            ++picturesBySize[QString("%1x%2").arg(image.width()).arg(image.height())];
        }
        for (auto it = picturesBySize.cbegin(); it != picturesBySize.cend(); ++it)
            EXPECT_GE(objectsBySize.value(it.key()).size(), it.value())
                << "pictures of " << it.key().toStdString() << " pixels";
    }
}

TEST(UserGuide, EveryChapterHasItsBookmarkHeadingAndPageInTheContents) {
    for (const char* language : kLanguages) {
        SCOPED_TRACE(language);
        const QString pdf = guidePdf(language);
        const QStringList chapters = sourceChapters(source(language));
        ASSERT_GE(chapters.size(), 11);
        const std::vector<Bookmark> bookmarks = topBookmarks(pdf);
        ASSERT_EQ(bookmarks.size(), static_cast<std::size_t>(chapters.size()));
        const QStringList contents = pageText(pdf, 1).split('\n');
        int lastPage = 1;
        for (int i = 0; i < chapters.size(); ++i) {
            const Bookmark& mark = bookmarks[static_cast<std::size_t>(i)];
            SCOPED_TRACE(chapters[i].toStdString());
            EXPECT_EQ(bare(mark.title), bare(chapters[i]));
            EXPECT_GT(mark.page, lastPage);  // each chapter starts a page of its own
            lastPage = mark.page;
            // The heading is on the page the bookmark leads to ...
            EXPECT_TRUE(bare(pageText(pdf, mark.page)).contains(bare(chapters[i])));
            // ... and the contents give that page: a line of the title, its dots and the
            // number.
            const QRegularExpression entry(QLatin1Char('^') +
                                           QRegularExpression::escape(bare(chapters[i])) +
                                           QStringLiteral("\\.*(\\d+)$"));
            int listed = 0;
            for (const QString& line : contents) {
                const QRegularExpressionMatch m = entry.match(bare(line));
                if (m.hasMatch()) listed = m.captured(1).toInt();
            }
            EXPECT_EQ(listed, mark.page);
        }
        const QString info = run(QStringLiteral("pdfinfo"), {pdf});
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:.*\\(A4\\)"))))
            << info.toStdString();
    }
}

TEST(UserGuide, IsSetInItsOwnFonts) {
    const struct {
        const char* language;
        const char* font;
    } cases[] = {{"en", "Liberation-Sans"}, {"cn", "WenQuanYi-Zen-Hei"}, {"cn", "Liberation-Sans"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        const QString fonts = run(QStringLiteral("pdffonts"), {guidePdf(c.language)});
        EXPECT_TRUE(fonts.contains(QString::fromLatin1(c.font))) << fonts.toStdString();
    }
}

// The render step alone, on a guide of one picture in a folder of its own.
struct RenderRun {
    int status = -1;
    QString messages;
    bool written = false;
};

RenderRun render(const QString& html, const QString& fonts, bool withPicture) {
    QTemporaryDir work;
    EXPECT_TRUE(work.isValid());
    const QString sourceFile = work.filePath(QStringLiteral("source/guide.html"));
    QDir().mkpath(work.filePath(QStringLiteral("source")));
    QDir().mkpath(work.filePath(QStringLiteral("work/art")));
    QFile file(sourceFile);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(html.toUtf8());
    file.close();
    if (withPicture) {
        QImage picture(40, 20, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        EXPECT_TRUE(picture.save(work.filePath(QStringLiteral("work/art/logo.png"))));
    }
    const QString output = work.filePath(QStringLiteral("guide.pdf"));
    QProcess process;
    process.start(QStringLiteral(JUV_CMAKE_COMMAND),
                  {QStringLiteral("-D"), QStringLiteral("SOURCE=") + sourceFile,
                   QStringLiteral("-D"), QStringLiteral("STYLE=" JUV_GUIDE_SOURCE_DIR "/guide.css"),
                   QStringLiteral("-D"), QStringLiteral("WORK=") + work.filePath("work"),
                   QStringLiteral("-D"), QStringLiteral("OUTPUT=") + output, QStringLiteral("-D"),
                   QStringLiteral("WEASYPRINT=" JUV_WEASYPRINT), QStringLiteral("-D"),
                   QStringLiteral("FONTS=") + fonts, QStringLiteral("-P"),
                   QStringLiteral(JUV_RENDER_GUIDE_SCRIPT)});
    EXPECT_TRUE(process.waitForFinished(120000));
    RenderRun result;
    result.status = process.exitCode();
    result.messages =
        QString::fromUtf8(process.readAllStandardError() + process.readAllStandardOutput())
            .simplified();
    result.written = QFile::exists(output) || QFile::exists(output + QStringLiteral(".part"));
    return result;
}

TEST(UserGuideRendering, WritesNoGuideWithoutItsPicturesOrFonts) {
    const QString html = QStringLiteral(
        "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\">"
        "<link rel=\"stylesheet\" href=\"guide.css\"></head><body>"
        "<h1>1. Chapter</h1><p>Text.</p><img src=\"art/logo.png\" alt=\"\"></body></html>");
    {
        SCOPED_TRACE("all there");
        const RenderRun result = render(html, QStringLiteral("Liberation Sans"), true);
        EXPECT_EQ(result.status, 0) << result.messages.toStdString();
        EXPECT_TRUE(result.written);
    }
    {
        SCOPED_TRACE("picture missing");
        const RenderRun result = render(html, QStringLiteral("Liberation Sans"), false);
        EXPECT_NE(result.status, 0);
        EXPECT_TRUE(result.messages.contains(QStringLiteral("pictures missing")))
            << result.messages.toStdString();
        EXPECT_TRUE(result.messages.contains(QStringLiteral("art/logo.png")));
        EXPECT_FALSE(result.written);
    }
    {
        SCOPED_TRACE("font missing");
        const RenderRun result =
            render(html, QStringLiteral("Liberation Sans;No Such Font Family"), true);
        EXPECT_NE(result.status, 0);
        EXPECT_TRUE(
            result.messages.contains(QStringLiteral("\"No Such Font Family\" is not installed")))
            << result.messages.toStdString();
        EXPECT_FALSE(result.written);
    }
}

}  // namespace
