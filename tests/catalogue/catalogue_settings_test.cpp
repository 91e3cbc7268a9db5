#include "catalogue/catalogue_settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace juv {
namespace {

TEST(CatalogueSettings, IniBesideTheExecutableOrDefaults) {
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkpath(base));
    const QString ini = QDir(base).filePath(QStringLiteral("juv.ini"));

    struct Case {
        const char* what;
        QByteArray content;  // nullptr: no juv.ini at all
        QString file, password;
    };
    const std::vector<Case> cases = {
        {"no file", QByteArray(), base + "/catalogue.sqlite", "73815947"},
        {"other section only", "[LanguageOf]\nLanguage=936\n", base + "/catalogue.sqlite",
         "73815947"},
        {"relative file", "[Catalogue]\nFile=../data/shop.sqlite\n",
         dir.filePath(QStringLiteral("data/shop.sqlite")), "73815947"},
        {"absolute file and password", "[Catalogue]\nFile=/srv/cat.sqlite\nPassword=s3cret\n",
         "/srv/cat.sqlite", "s3cret"},
        {"commas stay in the value", "[Catalogue]\nFile=a,b.sqlite\nPassword=x,y\n",
         base + "/a,b.sqlite", "x,y"},
        {"empty file keeps the default", "[Catalogue]\nFile=\nPassword=\n",
         base + "/catalogue.sqlite", ""},
        {"non-ASCII path", "[Catalogue]\nFile=目录.sqlite\n", base + "/目录.sqlite", "73815947"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(ini);
        if (!c.content.isNull()) {
            QFile out(ini);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(c.content);
        }
        const CatalogueSettings settings = readCatalogueSettings(ini, base);
        EXPECT_EQ(settings.file.toStdString(), c.file.toStdString());
        EXPECT_EQ(settings.password.toStdString(), c.password.toStdString());
    }
}

}  // namespace
}  // namespace juv
