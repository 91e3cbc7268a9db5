// The INI reader and writer on files that are not what they should be, and the folders
// the settings files live in.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/file_rights.h"
#include "textfiles/ini_file.h"
#include "textfiles/setting_folders.h"

namespace juv {
namespace {

using testing::openToEveryone;
using testing::readOnlyForEveryone;
using testing::whereFileRightsBind;

// A file that cannot be opened reads as an empty array, so a missing file and an empty one compare
// alike.
QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Succeeds only when the open worked and every byte was written.
bool writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(content) == content.size();
}

const QString kSection = QStringLiteral("LanguageOf");
const QString kKey = QStringLiteral("Language");

TEST(IniFile, OnlyEightBitOrUtf8TextIsRead) {
    // UTF-16 text of "[LanguageOf]\r\nLanguage=936\r\n", as Windows editors save it.
    const QString text = QStringLiteral("[LanguageOf]\r\nLanguage=936\r\n");
    // Builds UTF-16 by hand: each QChar is split into its high and low byte. For example '['
    // (0x005B) becomes 5B 00 in little-endian and 00 5B in big-endian.
    QByteArray utf16le, utf16be;
    for (const QChar c : text) {
        const char high = static_cast<char>(c.unicode() >> 8);
        const char low = static_cast<char>(c.unicode() & 0xFF);
        utf16le += QByteArray(1, low) + high;
        utf16be += QByteArray(1, high) + low;
    }
    struct Case {
        const char* what;
        QByteArray before;
        std::optional<QString> read;
        QByteArray after;  // after writing 1252
    };
    // When the old content cannot be read, writeIniValue leaves only the section and the key, with
    // CR LF endings.
    const QByteArray fresh = "[LanguageOf]\r\nLanguage=1252\r\n";
    // The NUL case gives its length of 28 so that the QByteArray keeps the NUL and the line end
    // after it. Without the length, construction would stop at the NUL. Readable text keeps its
    // own LF endings, a Latin-1 comment byte and a UTF-8 mark when the value is written.
    const std::vector<Case> cases = {
        {"UTF-16 with its mark", "\xFF\xFE" + utf16le, std::nullopt, fresh},
        {"UTF-16 big-endian with its mark", "\xFE\xFF" + utf16be, std::nullopt, fresh},
        {"UTF-16 without a mark", utf16le, std::nullopt, fresh},
        {"a NUL byte in 8-bit text", QByteArray("[LanguageOf]\nLanguage=936\n\0\n", 28),
         std::nullopt, fresh},
        {"UTF-8 with its mark: read, and the mark kept", "\xEF\xBB\xBF[LanguageOf]\nLanguage=936\n",
         QStringLiteral("936"), "\xEF\xBB\xBF[LanguageOf]\nLanguage=1252\n"},
        {"8-bit text", "; Einstellung f\xFCr\n[LanguageOf]\nLanguage=936\n", QStringLiteral("936"),
         "; Einstellung f\xFCr\n[LanguageOf]\nLanguage=1252\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("Language.ini"));
        ASSERT_TRUE(writeFile(ini, c.before));
        // Text that is not read gives nullopt and not an empty string, yet the write below still
        // succeeds.
        EXPECT_EQ(readIniValue(ini, kSection, kKey), c.read);
        EXPECT_TRUE(writeIniValue(ini, kSection, kKey, QStringLiteral("1252")));
        // Compared as std::string so that a mismatch prints readable bytes.
        EXPECT_EQ(contentOf(ini).toStdString(), c.after.toStdString());
        // Replaced through a temporary file: nothing else is left in the folder.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Language.ini"});
    }
}

TEST(IniFile, AWriteThatCannotReplaceTheFileLeavesItAsItWas) {
    // A writable file in a read-only folder: written in place, a write that stops
    // half-way would lose it; it is refused instead.
    QTemporaryDir dir;
    // The temporary root is opened to everyone so the folder made inside it can have its rights
    // changed.
    ASSERT_TRUE(openToEveryone(dir.path()));
    const QString folder = dir.filePath(QStringLiteral("program"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString ini = QDir(folder).filePath(QStringLiteral("Language.ini"));
    const QByteArray before = "[LanguageOf]\nLanguage=936\n";
    ASSERT_TRUE(writeFile(ini, before));
    // 0x6666 is read and write for owner, user, group and other in Qt's permission flags, so the
    // file itself stays writable.
    ASSERT_TRUE(QFile::setPermissions(ini, QFileDevice::Permissions(0x6666)));
    ASSERT_TRUE(readOnlyForEveryone(folder));

    // The lambda's int comes back as status. Each code names the wrong outcome that happened, as
    // the message on the expectation below spells out.
    const int status = whereFileRightsBind([&] {
        if (canReplaceFile(ini)) return 2;
        return writeIniValue(ini, kSection, kKey, QStringLiteral("1252")) ? 3 : 0;
    });
    EXPECT_EQ(status, 0) << "2: counted as replaceable, 3: written";
    EXPECT_EQ(contentOf(ini), before);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"Language.ini"});
    // Opens the folder again so that QTemporaryDir can delete it and the file at the end of the
    // test.
    openToEveryone(folder);
}

TEST(SettingFolders, TheUserFolderFollowsTheSystemAndComesFirst) {
    QTemporaryDir home;
    // Kept to restore the variable at the end. isNull tells "unset" from "set but empty", so a
    // variable that was unset is removed again rather than left empty.
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    // Points the user configuration location at a temporary folder, and the user folder is
    // expected to be "juv-design" inside it.
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());

    const QString user = home.filePath(QStringLiteral("juv-design"));
    EXPECT_EQ(userConfigFolder(), user);
    EXPECT_EQ(userConfigFile(QStringLiteral("recent-designs.txt")), user + "/recent-designs.txt");

    QTemporaryDir program;
    const QString beside = program.filePath(QStringLiteral("juv.ini"));
    const QString own = user + "/juv.ini";
    // Neither file: the installation's name, so that its defaults apply.
    EXPECT_EQ(userFirstSettingsFile(QStringLiteral("juv.ini"), program.path()), beside);
    ASSERT_TRUE(writeFile(beside, "[Catalogue]\n"));
    // With only the installation's file present, that file is still the answer.
    EXPECT_EQ(userFirstSettingsFile(QStringLiteral("juv.ini"), program.path()), beside);
    ASSERT_TRUE(QDir().mkpath(user));
    ASSERT_TRUE(writeFile(own, "[Catalogue]\n"));
    // Once the user's own file exists, it takes precedence over the installation's.
    EXPECT_EQ(userFirstSettingsFile(QStringLiteral("juv.ini"), program.path()), own);
    // A folder of that name is no settings file.
    QFile::remove(own);
    ASSERT_TRUE(QDir().mkpath(own));
    // With a folder in place of the user's file, the answer falls back to the installation's file.
    EXPECT_EQ(userFirstSettingsFile(QStringLiteral("juv.ini"), program.path()), beside);

    if (saved.isNull()) {
        qunsetenv("XDG_CONFIG_HOME");
    } else {
        qputenv("XDG_CONFIG_HOME", saved);
    }
}

TEST(SettingFolders, WhatCanBeReplaced) {
    QTemporaryDir dir;
    ASSERT_TRUE(openToEveryone(dir.path()));
    const QString writable = dir.filePath(QStringLiteral("open"));
    const QString locked = dir.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkdir(writable) && QDir().mkdir(locked));
    ASSERT_TRUE(openToEveryone(writable));
    const QString readOnlyFile = writable + "/read-only.ini";
    ASSERT_TRUE(writeFile(readOnlyFile, "x"));
    ASSERT_TRUE(readOnlyForEveryone(readOnlyFile));
    ASSERT_TRUE(QDir().mkdir(writable + "/a-folder.ini"));
    ASSERT_TRUE(readOnlyForEveryone(locked));

    const int status = whereFileRightsBind([&] {
        // Each wrong answer sets its own bit, so status shows every failure at once. For example,
        // 10 means the read-only file and the read-only folder were both counted as replaceable.
        int wrong = 0;
        if (!canReplaceFile(writable + "/new.ini")) wrong |= 1;
        if (canReplaceFile(readOnlyFile)) wrong |= 2;
        if (canReplaceFile(writable + "/a-folder.ini")) wrong |= 4;
        if (canReplaceFile(locked + "/new.ini")) wrong |= 8;
        // A parent folder that does not exist gives false, even though its own parent is writable.
        if (canReplaceFile(writable + "/missing/new.ini")) wrong |= 16;
        return wrong;
    });
    EXPECT_EQ(status, 0) << "bits: 1 new file, 2 read-only file, 4 folder, 8 read-only folder, "
                            "16 missing folder";
    // Restores the locked folder's rights so that QTemporaryDir can remove it.
    openToEveryone(locked);
}

}  // namespace
}  // namespace juv
