#include "i18n/language_setting.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include <optional>
#include <string>
#include <vector>

#include "i18n/dictionary.h"
#include "tests/workflow/message_log.h"

namespace juv {
namespace {

using testing::MessageLog;

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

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
    const QByteArray chinese = "[LanguageOf]\r\nLanguage=936\r\n";
    const QByteArray english = "[LanguageOf]\nLanguage=1252\n";
    const QByteArray other = "[LanguageOf]\nLanguage=950\n";
    const QByteArray anyCase = "[languageof]\n  LANGUAGE = 936 \n";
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString ini = languageIniPath(dir.path());
        if (c.before) writeFile(ini, *c.before);

        MessageLog messages;
        const StartUpLanguage language = startUpLanguage(dir.path(), messages);
        EXPECT_EQ(language.codePage, c.codePage);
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
        EXPECT_EQ(readLanguageSetting(dir.path()), 936);
    }
}

TEST(LanguageSetting, UnwritableFileIsReported) {
    // A folder in place of the file cannot be written by anybody, root included.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Language.ini")));

    MessageLog messages;
    const StartUpLanguage language = startUpLanguage(dir.path(), messages);
    EXPECT_EQ(language.codePage, 1252);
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
    EXPECT_EQ(DictionaryTexts(dictionary, language.codePage, language.lookupsOn).text("New Design"),
              "New Design");
    EXPECT_EQ(DictionaryTexts(dictionary, language.codePage, true).text("New Design"), "NEW");

    // A language command reports in the running language and stores nothing.
    messages.shown.clear();
    const DictionaryTexts chinese(dictionary, 936);
    EXPECT_FALSE(switchLanguage(dir.path(), 1252, messages, chinese));
    const std::string path = QDir::toNativeSeparators(languageIniPath(dir.path())).toStdString();
    EXPECT_EQ(messages.shown, std::vector<std::string>{"无法写入 " + path});
    EXPECT_EQ(readLanguageSetting(dir.path()), 0);
}

// Runs `check` where permission bits bind: when the tests run as the superuser, in a
// child process with the rights of "nobody". The check's exit status.
int whereFileRightsBind(const std::function<int()>& check) {
    if (geteuid() != 0) return check();
    const pid_t child = fork();
    if (child == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(98);
        _exit(check());
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return 99;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

TEST(LanguageSetting, AFileThatCannotBeReadCountsAsNoneAndEnglishIsWritten) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7777)));
    const QString ini = languageIniPath(dir.path());
    writeFile(ini, "[LanguageOf]\nLanguage=936\n");
    ASSERT_TRUE(QFile::setPermissions(
        ini, QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther));

    const int status = whereFileRightsBind([&] {
        if (QFile(ini).open(QIODevice::ReadOnly)) return 2;  // the case cannot be made here
        MessageLog messages;
        const StartUpLanguage language = startUpLanguage(dir.path(), messages);
        return language.codePage == 1252 && language.lookupsOn && messages.shown.empty() ? 0 : 1;
    });
    if (status == 2) GTEST_SKIP() << "a write-only file can be read here";
    EXPECT_EQ(status, 0) << "1 means: not English, or an error box";
    QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(contentOf(ini).toStdString(), "[LanguageOf]\r\nLanguage=1252\r\n");
}

TEST(LanguageSetting, ReadOnlyFolderAndFileAreReported) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("program"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QFileDevice::Permissions readOnly = QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                              QFileDevice::ReadUser | QFileDevice::ExeUser;
    ASSERT_TRUE(QFile::setPermissions(folder, readOnly));
    {
        // Permission bits do not stop the superuser.
        QFile probe(QDir(folder).filePath(QStringLiteral("probe")));
        if (probe.open(QIODevice::WriteOnly)) {
            probe.close();
            probe.remove();
            QFile::setPermissions(folder, readOnly | QFileDevice::WriteOwner);
            GTEST_SKIP() << "running with rights that ignore read-only folders";
        }
    }

    MessageLog messages;
    const StartUpLanguage language = startUpLanguage(folder, messages);
    EXPECT_EQ(language.codePage, 1252);
    EXPECT_FALSE(language.lookupsOn);
    EXPECT_EQ(messages.shown, std::vector<std::string>{expectedError(folder)});
    EXPECT_FALSE(QFile::exists(languageIniPath(folder)));

    // A read-only file in a writable folder: the command fails and the file stays.
    ASSERT_TRUE(QFile::setPermissions(folder, readOnly | QFileDevice::WriteOwner));
    const QString ini = languageIniPath(folder);
    writeFile(ini, "[LanguageOf]\nLanguage=936\n");
    ASSERT_TRUE(QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::ReadUser));
    messages.shown.clear();
    EXPECT_FALSE(switchLanguage(folder, 1252, messages));
    EXPECT_EQ(messages.shown, std::vector<std::string>{expectedError(folder)});
    EXPECT_EQ(readLanguageSetting(folder), 936);
}

}  // namespace
}  // namespace juv
