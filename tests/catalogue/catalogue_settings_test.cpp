/*
 * Checks readCatalogueSettings against a table of juv.ini contents. For each case the test
 * rewrites or removes one juv.ini in a bin folder, reads it with that folder as the base, and
 * compares the resolved file and password. A missing file, another section or empty values fall
 * back to catalogue.sqlite beside the base with no password, and relative paths resolve against
 * the base. Section and key names match regardless of case, surrounding quotes go, lines starting
 * with a semicolon are comments, and commas, semicolons, blanks, backslashes and non-ASCII text
 * stay in the value.
 */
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
    // The base is a subfolder so that the relative case "../data/shop.sqlite" can climb one level
    // and still land inside the temporary folder.
    const QString base = dir.filePath(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkpath(base));
    const QString ini = QDir(base).filePath(QStringLiteral("juv.ini"));

    struct Case {
        const char* what;
        QByteArray content;  // nullptr: no juv.ini at all
        QString file, password;
    };
    // No password unless juv.ini holds one: the code keeps no secret of its own (the
    // delivered catalogue's password used to be the default here).
    const std::vector<Case> cases = {
        {"no file", QByteArray(), base + "/catalogue.sqlite", ""},
        {"other section only", "[LanguageOf]\nLanguage=936\n", base + "/catalogue.sqlite", ""},
        {"relative file", "[Catalogue]\nFile=../data/shop.sqlite\n",
         dir.filePath(QStringLiteral("data/shop.sqlite")), ""},
        {"absolute file and password", "[Catalogue]\nFile=/srv/cat.sqlite\nPassword=s3cret\n",
         "/srv/cat.sqlite", "s3cret"},
        {"commas stay in the value", "[Catalogue]\nFile=a,b.sqlite\nPassword=x,y\n",
         base + "/a,b.sqlite", "x,y"},
        {"empty file keeps the default", "[Catalogue]\nFile=\nPassword=\n",
         base + "/catalogue.sqlite", ""},
        {"non-ASCII path", "[Catalogue]\nFile=目录.sqlite\n", base + "/目录.sqlite", ""},
        // Values are taken as they stand.
        {"a blank after a comma", "[Catalogue]\nFile=/data/list, v2.sqlite\n",
         "/data/list, v2.sqlite", ""},
        {"a semicolon inside", "[Catalogue]\r\nFile=a;b.sqlite\r\nPassword=p;w\r\n",
         base + "/a;b.sqlite", "p;w"},
        {"backslashes are no escapes", "[Catalogue]\nFile=C:\\new\\catalogue.sqlite\n",
         base + "/C:\\new\\catalogue.sqlite", ""},
        {"names without regard to case", "[catalogue]\nfile = shop.sqlite\nPASSWORD=x\n",
         base + "/shop.sqlite", "x"},
        {"quotes around the value", "[Catalogue]\nFile=\"/srv/my list.sqlite\"\n",
         "/srv/my list.sqlite", ""},
        {"a comment line", "[Catalogue]\n;File=/old.sqlite\nFile=/new.sqlite\n", "/new.sqlite", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removing first keeps the previous case's juv.ini out of a case that expects none.
        QFile::remove(ini);
        if (!c.content.isNull()) {
            QFile out(ini);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            // The file closes when `out` leaves the block, so its bytes are on disk before
            // readCatalogueSettings opens it.
            out.write(c.content);
        }
        const CatalogueSettings settings = readCatalogueSettings(ini, base);
        EXPECT_EQ(settings.file.toStdString(), c.file.toStdString());
        EXPECT_EQ(settings.password.toStdString(), c.password.toStdString());
    }
}

}  // namespace
}  // namespace juv
