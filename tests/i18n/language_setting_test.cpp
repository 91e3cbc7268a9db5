/*
 * Tests the Language.ini setting that decides the interface code page. startUpLanguage reads the
 * code page, or writes English (1252) when none can be read. switchLanguage rewrites only the
 * Language value and keeps the rest of the file, and readLanguageSetting reads it back. Each case
 * writes a file's bytes into a fresh temporary folder, runs the call with a MessageLog that
 * collects the error boxes, then compares the code page, the lookup flag, the messages and the
 * file's exact bytes. Cases that depend on file rights run inside whereFileRightsBind and return a
 * small status number, each number naming the step that went wrong.
 */
#include "i18n/language_setting.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "i18n/dictionary.h"
#include "tests/file_rights.h"
#include "tests/workflow/message_log.h"

namespace juv {
namespace {

using testing::MessageLog;
using testing::openToEveryone;
using testing::readOnlyForEveryone;
using testing::whereFileRightsBind;

// A file that cannot be opened gives an empty array, so a missing file compares equal to an empty
// one.
QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT_TRUE inside this void helper ends only the helper on failure; the calling test carries
// on.
void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// Text as Windows editors save it "in Unicode": UTF-16, little-endian, with its mark.
QByteArray utf16(const QString& text) {
    // Each character goes out low byte first after the FF FE mark, so "L" becomes the bytes 4C 00.
    QByteArray bytes("\xFF\xFE");
    for (const QChar c : text) {
        bytes += static_cast<char>(c.unicode() & 0xFF);
        bytes += static_cast<char>(c.unicode() >> 8);
    }
    return bytes;
}

// The exact message the tests expect, with the path in the platform's native separators.
std::string expectedError(const QString& folder) {
    return "Unable to write to " + QDir::toNativeSeparators(languageIniPath(folder)).toStdString();
}

TEST(LanguageSetting, StartUpReadsTheCodePageAndWritesEnglishForNone) {
    struct Case {
        const char* what;
        std::optional<QByteArray> before;  // nullopt: no Language.ini
        int codePage;                      // UiCodePage after start-up
        QByteArray after;                  // the file after start-up
    };
    // Chinese uses CRLF and English LF line ends, so the byte-exact comparison also shows that
    // start-up leaves a readable file untouched, line ends included.
    const QByteArray chinese = "[LanguageOf]\r\nLanguage=936\r\n";
    const QByteArray english = "[LanguageOf]\nLanguage=1252\n";
    const QByteArray other = "[LanguageOf]\nLanguage=950\n";
    // Section and key names match without regard to case, and the blanks around the name and the
    // value are ignored; the file is still left exactly as it was.
    const QByteArray anyCase = "[languageof]\n  LANGUAGE = 936 \n";
    // Where the key sits in its section with a bad value, only the value is replaced and the file
    // keeps its LF ends. With no file or an empty file, a new one is written with CRLF. With the
    // key only in another section, a [LanguageOf] section is appended in the file's own line ends.
    const std::vector<Case> cases = {
        {"no file", std::nullopt, 1252, "[LanguageOf]\r\nLanguage=1252\r\n"},
        {"Chinese", chinese, 936, chinese},
        {"English", english, 1252, english},
        {"another code page is used unchanged", other, 950, other},
        {"names without regard to case, blanks", anyCase, 936, anyCase},
        {"not a number", "[LanguageOf]\nLanguage=abc\n", 1252, english},
        {"not a whole number", "[LanguageOf]\nLanguage=936.5\n", 1252, english},
        {"digits and more", "[LanguageOf]\nLanguage=936x\n", 1252, english},
        {"zero", "[LanguageOf]\nLanguage=0\n", 1252, english},
        {"empty value", "[LanguageOf]\nLanguage=\n", 1252, english},
        {"key in another section", "[Other]\nLanguage=936\n", 1252,
         "[Other]\nLanguage=936\n[LanguageOf]\nLanguage=1252\n"},
        {"empty file", "", 1252, "[LanguageOf]\r\nLanguage=1252\r\n"},
        // Not 8-bit text: read as none and replaced whole, never appended to in another
        // encoding.
        {"UTF-16 with its mark", utf16("[LanguageOf]\r\nLanguage=936\r\n"), 1252,
         "[LanguageOf]\r\nLanguage=1252\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString ini = languageIniPath(dir.path());
        // A nullopt row writes nothing, so start-up has to create the file.
        if (c.before) writeFile(ini, *c.before);

        MessageLog messages;
        const StartUpLanguage language = startUpLanguage(dir.path(), messages);
        EXPECT_EQ(language.codePage, c.codePage);
        // Every row here can be written, so lookups stay on; only a failed write turns them off,
        // as the test below shows.
        EXPECT_TRUE(language.lookupsOn);
        EXPECT_TRUE(messages.shown.empty());
        EXPECT_EQ(contentOf(ini).toStdString(), c.after.toStdString());
    }
}

TEST(LanguageSetting, WritingKeepsTheRestOfTheFile) {
    struct Case {
        const char* what;
        std::optional<QByteArray> before;
        QByteArray after;  // after writing 936
    };
    // The key is added before the blank line that ends its section, and the Language key of [Next]
    // is left alone. "Password=a=b" shows that a value holding "=" is kept whole.
    const std::vector<Case> cases = {
        {"no file", std::nullopt, "[LanguageOf]\r\nLanguage=936\r\n"},
        {"value replaced, other sections and keys kept",
         "[Catalogue]\nFile=x.sqlite\n[LanguageOf]\nLanguage=1252\nOther=7\n; note\n",
         "[Catalogue]\nFile=x.sqlite\n[LanguageOf]\nLanguage=936\nOther=7\n; note\n"},
        {"key added at the end of its section",
         "[LanguageOf]\r\nOther=7\r\n\r\n[Next]\r\nLanguage=1\r\n",
         "[LanguageOf]\r\nOther=7\r\nLanguage=936\r\n\r\n[Next]\r\nLanguage=1\r\n"},
        {"section added", "[Catalogue]\nPassword=a=b\n",
         "[Catalogue]\nPassword=a=b\n[LanguageOf]\nLanguage=936\n"},
        {"key of another case replaced", "[LANGUAGEOF]\nlanguage=0\n",
         "[LANGUAGEOF]\nLanguage=936\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString ini = languageIniPath(dir.path());
        if (c.before) writeFile(ini, *c.before);

        MessageLog messages;
        EXPECT_TRUE(switchLanguage(dir.path(), 936, messages));
        EXPECT_TRUE(messages.shown.empty());
        EXPECT_EQ(contentOf(ini).toStdString(), c.after.toStdString());
        // Reading back what was written must give 936, so the writer and the reader follow the
        // same section and key rules.
        EXPECT_EQ(readLanguageSetting(dir.path()), 936);
    }
}

TEST(LanguageSetting, UnwritableFileIsReported) {
    // A folder in place of the file cannot be written by anybody, root included.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A folder named Language.ini makes both reading and writing fail.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Language.ini")));

    MessageLog messages;
    const StartUpLanguage language = startUpLanguage(dir.path(), messages);
    EXPECT_EQ(language.codePage, 1252);
    // With the write failed, start-up gives English and turns lookups off.
    EXPECT_FALSE(language.lookupsOn);
    EXPECT_EQ(messages.shown, std::vector<std::string>{expectedError(dir.path())});

    // The program then shows every text as designed, though the dictionary has an entry.
    QTemporaryDir data;
    const QString lng = data.filePath(QStringLiteral("chinatoEN.lng"));
    writeFile(lng,
              "DDKey,CodePage,SeqNo,DisplayValue\n"
              "New Design,1252,0,NEW\n"
              "Unable to write to %s,936,0,无法写入 %s\n");
    const Dictionary dictionary(QString(), lng);
    // Lookups off: "New Design" comes back as designed although the dictionary has a 1252 entry
    // for it. The next line shows that the same dictionary and code page with lookups on give
    // "NEW".
    EXPECT_EQ(DictionaryTexts(dictionary, language.codePage, language.lookupsOn).text("New Design"),
              "New Design");
    EXPECT_EQ(DictionaryTexts(dictionary, language.codePage, true).text("New Design"), "NEW");

    // A language command reports in the running language and stores nothing.
    messages.shown.clear();
    // The error of the command is translated through the 936 entry "Unable to write to %s", with
    // the path put in place of %s.
    const DictionaryTexts chinese(dictionary, 936);
    EXPECT_FALSE(switchLanguage(dir.path(), 1252, messages, chinese));
    const std::string path = QDir::toNativeSeparators(languageIniPath(dir.path())).toStdString();
    EXPECT_EQ(messages.shown, std::vector<std::string>{"无法写入 " + path});
    // Nothing could be read, so readLanguageSetting gives 0.
    EXPECT_EQ(readLanguageSetting(dir.path()), 0);
}

TEST(LanguageSetting, AFileThatCannotBeReadCountsAsNoneAndEnglishIsWritten) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // 0x7777 sets Qt's read, write and execute flags for owner, user, group and others.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7777)));
    const QString ini = languageIniPath(dir.path());
    writeFile(ini, "[LanguageOf]\nLanguage=936\n");
    // The file becomes write-only for everyone, so reading it fails while it can still be
    // replaced.
    ASSERT_TRUE(QFile::setPermissions(
        ini, QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther));

    const int status = whereFileRightsBind([&] {
        // Where the write-only file can still be opened for reading, the case cannot be built, and
        // status 2 skips the test.
        if (QFile(ini).open(QIODevice::ReadOnly)) return 2;  // the case cannot be made here
        MessageLog messages;
        const StartUpLanguage language = startUpLanguage(dir.path(), messages);
        return language.codePage == 1252 && language.lookupsOn && messages.shown.empty() ? 0 : 1;
    });
    if (status == 2) GTEST_SKIP() << "a write-only file can be read here";
    EXPECT_EQ(status, 0) << "1 means: not English, or an error box";
    // Reading rights are given back only so that contentOf can check the file. It now holds
    // English with CRLF, which shows it was replaced whole.
    QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(contentOf(ini).toStdString(), "[LanguageOf]\r\nLanguage=1252\r\n");
}

TEST(LanguageSetting, ReadOnlyFolderAndFileAreReported) {
    // Without a user folder (a program run from its build folder) every write goes beside
    // the executable, and a failure there is reported.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(openToEveryone(dir.path()));
    const QString folder = dir.filePath(QStringLiteral("program"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString ini = languageIniPath(folder);
    // The program folder becomes read-only, so start-up can neither create nor write Language.ini
    // there.
    ASSERT_TRUE(readOnlyForEveryone(folder));

    const auto reported = [&](const std::vector<std::string>& shown) {
        return shown == std::vector<std::string>{expectedError(folder)};
    };
    EXPECT_EQ(whereFileRightsBind([&] {
                  MessageLog messages;
                  const StartUpLanguage language = startUpLanguage(folder, messages);
                  if (language.codePage != 1252 || language.lookupsOn) return 1;
                  if (!reported(messages.shown)) return 2;
                  // Status 3 means start-up made a file although the folder was read-only.
                  return QFile::exists(ini) ? 3 : 0;
              }),
              0)
        << "1: not English without lookups, 2: no error box, 3: a file was made";

    // A read-only file in a writable folder, and a writable file in a read-only folder
    // (it cannot be replaced as a whole): the command fails and the file stays.
    const QByteArray chinese = "[LanguageOf]\nLanguage=936\n";
    const struct {
        const char* what;
        int fileRights, folderRights;
    } cases[] = {{"read-only file", 0x4444, 0x7777}, {"read-only folder", 0x6666, 0x5555}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Rights are reopened before each row, so a read-only folder left by the previous row does
        // not stop the remove and the write.
        ASSERT_TRUE(openToEveryone(folder));
        QFile::remove(ini);
        writeFile(ini, chinese);
        ASSERT_TRUE(QFile::setPermissions(ini, QFileDevice::Permissions(c.fileRights)));
        ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::Permissions(c.folderRights)));
        EXPECT_EQ(whereFileRightsBind([&] {
                      MessageLog messages;
                      if (switchLanguage(folder, 1252, messages)) return 1;
                      return reported(messages.shown) ? 0 : 2;
                  }),
                  0)
            << "1: written, 2: no error box";
        EXPECT_EQ(contentOf(ini), chinese);
        // The file keeps its Chinese bytes, and the setting still reads 936.
        EXPECT_EQ(readLanguageSetting(folder), 936);
    }
    // Rights are reopened so that the temporary folder and its contents can be removed at the end.
    openToEveryone(folder);
}

// A program installed for all users: its folder is read-only for each of them.
class InstalledLanguage : public ::testing::Test {
protected:
    // The home folder is always open. Each test sets the program folder's rights itself.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(openToEveryone(dir.path()));
        ASSERT_TRUE(QDir().mkdir(program) && QDir().mkdir(home));
        ASSERT_TRUE(openToEveryone(home));
    }
    // Tests leave the program folder read-only; reopening it lets the temporary folder be removed.
    void TearDown() override { openToEveryone(program); }

    // The user's folder itself is made by the program.
    LanguageFolders folders() const { return {program, home + "/juv-design"}; }
    // The juv-design folder is not made here; the program under test has to make it.
    QString userIni() const { return languageIniPath(home + "/juv-design"); }

    // dir is declared before program and home, so it is constructed first and their paths are
    // taken inside it.
    QTemporaryDir dir;
    QString program = dir.filePath(QStringLiteral("opt"));
    QString home = dir.filePath(QStringLiteral("config"));
};

TEST_F(InstalledLanguage, TheUserFolderKeepsTheLanguageWithoutAnErrorBox) {
    ASSERT_TRUE(readOnlyForEveryone(program));
    EXPECT_EQ(whereFileRightsBind([&] {
                  // With the program folder read-only, the setting file chosen must be the one in
                  // the user's folder.
                  if (languageSettingFile(folders()) != userIni()) return 1;
                  MessageLog messages;
                  const StartUpLanguage first = startUpLanguage(folders(), messages);
                  if (first.codePage != 1252 || !first.lookupsOn || !messages.shown.empty())
                      return 2;
                  // One log is shared by all three calls, so a message from any step fails the
                  // check.
                  if (!switchLanguage(folders(), 936, messages) || !messages.shown.empty())
                      return 3;
                  // The restarted program comes up in the new language.
                  const StartUpLanguage second = startUpLanguage(folders(), messages);
                  return second.codePage == 936 && messages.shown.empty() ? 0 : 4;
              }),
              0)
        << "1: not the user's file, 2: first start, 3: switch, 4: restart";
    EXPECT_EQ(contentOf(userIni()).toStdString(), "[LanguageOf]\r\nLanguage=936\r\n");
    // Nothing is written beside the program.
    EXPECT_FALSE(QFile::exists(languageIniPath(program)));
}

TEST_F(InstalledLanguage, AFileBesideTheProgramIsTheDefaultUntilTheUserChooses) {
    // The installation's file is written while the folder is still writable, then the folder is
    // locked.
    writeFile(languageIniPath(program), "[LanguageOf]\nLanguage=936\n");
    ASSERT_TRUE(readOnlyForEveryone(program));
    EXPECT_EQ(whereFileRightsBind([&] {
                  MessageLog messages;
                  if (startUpLanguage(folders(), messages).codePage != 936) return 1;
                  // Only reading the installation's file must not create a user file.
                  if (QFile::exists(userIni())) return 2;
                  if (!switchLanguage(folders(), 1252, messages)) return 3;
                  return startUpLanguage(folders(), messages).codePage == 1252 ? 0 : 4;
              }),
              0)
        << "1: not the installation's language, 2: a user file without a choice, "
           "3: switch, 4: the user's choice not kept";
    // The user's choice goes to the user's file; the file beside the program keeps its bytes.
    EXPECT_EQ(contentOf(languageIniPath(program)).toStdString(), "[LanguageOf]\nLanguage=936\n");
}

TEST_F(InstalledLanguage, AUserFolderThatCannotBeWrittenEitherIsReported) {
    ASSERT_TRUE(readOnlyForEveryone(program));
    // Both folders are read-only, so the error must name the user's file, not the program's.
    ASSERT_TRUE(readOnlyForEveryone(home));
    const std::string error =
        "Unable to write to " + QDir::toNativeSeparators(userIni()).toStdString();
    EXPECT_EQ(whereFileRightsBind([&] {
                  MessageLog messages;
                  const StartUpLanguage language = startUpLanguage(folders(), messages);
                  if (language.codePage != 1252 || language.lookupsOn) return 1;
                  return messages.shown == std::vector<std::string>{error} ? 0 : 2;
              }),
              0)
        << "1: not English without lookups, 2: not the user file's error";
    // Home is reopened so that the temporary folder can be removed.
    openToEveryone(home);
}

TEST_F(InstalledLanguage, AWritableProgramFolderIsUsedAsFromTheBuildFolder) {
    ASSERT_TRUE(openToEveryone(program));
    EXPECT_EQ(whereFileRightsBind([&] {
                  MessageLog messages;
                  if (startUpLanguage(folders(), messages).codePage != 1252) return 1;
                  return switchLanguage(folders(), 936, messages) ? 0 : 2;
              }),
              0);
    EXPECT_EQ(readLanguageSetting(program), 936);
    // A writable program folder is used directly, and the user's folder is never created.
    EXPECT_FALSE(QFile::exists(home + "/juv-design"));
}

}  // namespace
}  // namespace juv
