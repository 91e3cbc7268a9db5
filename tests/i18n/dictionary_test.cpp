/*
 * Tests the dictionary that turns a designed text into the text shown for a code page, read from a
 * file named chinatoEN.lng. Each test writes that file into a temporary folder through writeFile
 * or DictionaryFile, builds a Dictionary, and compares what lookup returns with the expected
 * texts. The file may have its columns in any order and letter case, quoted fields and a byte
 * order mark. A missing column, record or file gives back the key unchanged. The file is read
 * once, at the first lookup, and is searched for in the current directory, then the program
 * folder, then PATH.
 */
#include "i18n/dictionary.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace juv {
namespace {

// Truncate lets a second call replace the content, as ReadOnceAtTheFirstLookup needs. The QFile
// closes when it leaves scope, so the bytes are written before the caller goes on. A failed ASSERT
// returns only from this helper.
void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// A dictionary read from `content`, named by its full path so that no other
// chinatoEN.lng on the way (current directory, PATH) can stand in for it.
struct DictionaryFile {
    QTemporaryDir dir;
    // Members are initialised in declaration order, so dir has to be declared before path for
    // filePath to see an existing folder.
    QString path = dir.filePath(QStringLiteral("chinatoEN.lng"));
    explicit DictionaryFile(const QByteArray& content) { writeFile(path, content); }
};

TEST(Dictionary, LooksUpKeyCodePageAndSequenceNumber) {
    // Columns in another order and letter case; quoted fields with commas, quotes, blanks
    // and line breaks; CR LF line ends; a byte order mark in front.
    const DictionaryFile file(
        "\xEF\xBB\xBF"
        "displayvalue,SEQNO, ddkey ,codepage\r\n"
        "新建设计,0,New Design,936\r\n"
        "NEW,0,New Design,1252\r\n"
        "逆变器选型,0,\"Inverter Select \",936\r\n"
        "\"组串 \"\"A\"\", 并联\",0,\"String \"\"A\"\", parallel\",936\r\n"
        "\"两行\r\n文本\",0,\"two\r\nlines\",936\r\n"
        "序号一,1,Cabling,936\r\n"
        "第一,0,Result,936\r\n"
        "第二,0,Result,936\r\n"
        "\r\n");
    const Dictionary dictionary(QString(), file.path);

    struct Case {
        std::string key;
        int codePage;
        std::string shown;
    };
    // The code page 950 has no record, and keys are compared whole and with case, so "Inverter
    // Select" and "new design" fall back to the key itself. Of two records for "Result" with 936,
    // the earlier one wins.
    const std::vector<Case> cases = {
        {"New Design", 936, "新建设计"},
        {"New Design", 1252, "NEW"},
        {"New Design", 950, "New Design"},  // no record for the code page: as designed
        {"Inverter Select ", 936, "逆变器选型"},
        {"Inverter Select", 936, "Inverter Select"},  // whole texts compared
        {"new design", 936, "new design"},
        {"String \"A\", parallel", 936, "组串 \"A\", 并联"},
        {"two\r\nlines", 936, "两行\r\n文本"},
        {"Cabling", 936, "Cabling"},  // only sequence number "0" is used
        {"Result", 936, "第一"},      // the first of two records counts
        {"Print", 936, "Print"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key + " / " + std::to_string(c.codePage));
        EXPECT_EQ(dictionary.lookup(c.key, c.codePage), c.shown);
    }
}

TEST(Dictionary, MissingColumnsOrFileKeepTheDesignedText) {
    struct Case {
        const char* what;
        QByteArray content;
        std::string shown;  // of "New Design" for 936
    };
    // Every case looks up "New Design" for 936. It is translated only when the DDKey, CodePage and
    // DisplayValue columns and the row's fields are all present.
    const std::vector<Case> cases = {
        {"all columns", "DDKey,CodePage,SeqNo,DisplayValue\nNew Design,936,0,新建设计\n",
         "新建设计"},
        {"no SeqNo column counts as 0", "DDKey,CodePage,DisplayValue\nNew Design,936,新建设计\n",
         "新建设计"},
        {"no DDKey column", "Key,CodePage,SeqNo,DisplayValue\nNew Design,936,0,新建设计\n",
         "New Design"},
        {"no DisplayValue column", "DDKey,CodePage,SeqNo,Value\nNew Design,936,0,新建设计\n",
         "New Design"},
        {"no CodePage column matches no code page",
         "DDKey,SeqNo,DisplayValue\nNew Design,0,新建设计\n", "New Design"},
        {"short row", "DDKey,CodePage,SeqNo,DisplayValue\nNew Design,936\n", "New Design"},
        {"empty file", "", "New Design"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DictionaryFile file(c.content);
        EXPECT_EQ(Dictionary(QString(), file.path).lookup("New Design", 936), c.shown);
    }

    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("chinatoEN.lng"));
    EXPECT_EQ(Dictionary(QString(), missing).lookup("New Design", 936), "New Design");
    // A folder of that name in the folder given first cannot be read as a file, and the lookup
    // still falls back to the key.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("chinatoEN.lng")));  // not readable
    EXPECT_EQ(Dictionary(dir.path(), missing).lookup("New Design", 936), "New Design");
}

TEST(Dictionary, ReadOnceAtTheFirstLookup) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("chinatoEN.lng"));
    // The dictionary is built before its file exists. This shows that nothing is read at
    // construction.
    const Dictionary dictionary(QString(), path);
    // Created after the dictionary object but before its first lookup: it is read.
    writeFile(path, "DDKey,CodePage,SeqNo,DisplayValue\nNew Design,936,0,新建设计\n");
    EXPECT_EQ(dictionary.lookup("New Design", 936), "新建设计");
    // Changed later: the run keeps what it read.
    writeFile(path, "DDKey,CodePage,SeqNo,DisplayValue\nNew Design,936,0,别的\n");
    EXPECT_EQ(dictionary.lookup("New Design", 936), "新建设计");
}

TEST(Dictionary, SearchedInCurrentDirectoryThenProgramFolderThenPath) {
    QTemporaryDir current, program, onPath;
    const QByteArray header = "DDKey,CodePage,SeqNo,DisplayValue\n";
    const auto place = [&](const QTemporaryDir& dir, const QByteArray& shown) {
        writeFile(dir.filePath(QStringLiteral("chinatoEN.lng")), header + "Result,936,0," + shown);
    };
    place(current, "当前目录");
    place(program, "程序目录");
    place(onPath, "搜索路径");

    const QString oldCurrent = QDir::currentPath();
    const QByteArray oldPath = qgetenv("PATH");
    ASSERT_TRUE(QDir::setCurrent(current.path()));
    // onPath is the second entry of PATH, so the search has to look past the first entry.
    qputenv("PATH", QFile::encodeName(QDir::tempPath() + QDir::listSeparator() + onPath.path()));

    // A new Dictionary is built for each lookup, because one object keeps what it read first.
    // Without this, every call would return the current directory's text.
    const auto shown = [&] { return Dictionary(program.path()).lookup("Result", 936); };
    const std::string inCurrent = shown();
    QFile::remove(current.filePath(QStringLiteral("chinatoEN.lng")));
    const std::string inProgram = shown();
    QFile::remove(program.filePath(QStringLiteral("chinatoEN.lng")));
    const std::string inPath = shown();
    QFile::remove(onPath.filePath(QStringLiteral("chinatoEN.lng")));
    const std::string nowhere = shown();

    // The current directory and PATH are restored before any check, so later tests in the process
    // see the old values.
    QDir::setCurrent(oldCurrent);
    qputenv("PATH", oldPath);
    EXPECT_EQ(inCurrent, "当前目录");
    EXPECT_EQ(inProgram, "程序目录");
    EXPECT_EQ(inPath, "搜索路径");
    EXPECT_EQ(nowhere, "Result");
}

TEST(Dictionary, UserTextsFollowCodePageAndSwitch) {
    const DictionaryFile file(
        "DDKey,CodePage,SeqNo,DisplayValue\n"
        "Cu,936,0,铜\n"
        "Cu,1252,0,Copper\n");
    const Dictionary dictionary(QString(), file.path);
    EXPECT_EQ(DictionaryTexts(dictionary, 936).text("Cu"), "铜");
    EXPECT_EQ(DictionaryTexts(dictionary, 1252).text("Cu"), "Copper");
    EXPECT_EQ(DictionaryTexts(dictionary, 950).text("Cu"), "Cu");
    // With false as the third argument, the key comes back even though 936 has a record for "Cu".
    EXPECT_EQ(DictionaryTexts(dictionary, 936, false).text("Cu"), "Cu");
}

}  // namespace
}  // namespace juv
