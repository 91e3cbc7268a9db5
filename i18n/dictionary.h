// The dictionary of display texts and the user-text lookup built on it.
//
// The dictionary maps (designed English text, code page, sequence number) to the text
// shown instead: code page 1252 is English, 936 Chinese. The file is a comma-separated
// table with a header row; its columns are found by the names DDKey, CodePage, SeqNo and
// DisplayValue without regard to case and in any order.
#pragma once

#include <QString>
#include <QTranslator>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/ports.h"

namespace juv {

// The records of one dictionary file, as read.
class DictionaryTable {
public:
    struct Record {
        std::string key;           // DDKey: the designed English text, exactly as designed
        std::string codePage;      // CodePage as decimal text, "1252" or "936"
        std::string seqNo;         // SeqNo, always "0" in our files
        std::string displayValue;  // DisplayValue: the text to show instead
    };

    // Reads the table from the file's bytes. Our dictionary is kept in UTF-8 and its texts
    // are used as they are, whatever the code page of the record. Without a DDKey or a
    // DisplayValue column the table holds no records. A missing SeqNo column reads as "0";
    // a missing CodePage column leaves the code page empty, which no lookup asks for, so
    // such a file translates nothing. A row with fewer or more fields than the header is no
    // record (see CsvTable).
    static DictionaryTable parse(std::string_view content);

    // The display value of the first record whose three fields equal the arguments, whole
    // texts compared; nullptr when there is none.
    const std::string* find(std::string_view key, std::string_view codePage,
                            std::string_view seqNo = "0") const;

    const std::vector<Record>& records() const { return records_; }

private:
    static std::string indexKey(std::string_view key, std::string_view codePage,
                                std::string_view seqNo);

    std::vector<Record> records_;
    std::unordered_map<std::string, std::size_t> index_;  // first record of each triple
};

// Where the dictionary file is looked for: under its bare name in the current directory,
// then in the program's folder, then in each folder of PATH. Empty when none holds it.
QString locateDictionary(const QString& fileName, const QString& programFolder);

// The program's dictionary. The file is read once, at the first lookup, and kept for the
// run. When it cannot be found or read every text stays as designed; nothing is reported.
class Dictionary {
public:
    static constexpr const char* kFileName = "chinatoEN.lng";

    explicit Dictionary(QString programFolder, QString fileName = QString::fromLatin1(kFileName));

    // The display text of `key` for the code page, or the key itself.
    std::string lookup(const std::string& key, int codePage) const;
    // The display text of `key` for the code page; nullptr when the dictionary has none.
    const std::string* find(const std::string& key, int codePage) const;

    // The table, read now if it has not been read yet.
    const DictionaryTable& table() const;

private:
    QString programFolder_;
    QString fileName_;
    mutable std::optional<DictionaryTable> table_;
};

// The user texts of the running program: every designed text looked up for one code page.
// With lookups off (the language setting could not be written at start-up) every text is
// shown as designed and the dictionary is never read.
class DictionaryTexts : public UserTexts {
public:
    DictionaryTexts(const Dictionary& dictionary, int codePage, bool lookupsOn = true)
        : dictionary_(dictionary), codePage_(codePage), lookupsOn_(lookupsOn) {}

    std::string text(const std::string& designed) const override;
    // The dictionary's text for `designed`; nullptr when it has none or lookups are off.
    const std::string* find(const std::string& designed) const;

    int codePage() const { return codePage_; }
    bool lookupsOn() const { return lookupsOn_; }

private:
    const Dictionary& dictionary_;
    int codePage_;
    bool lookupsOn_;
};

// Qt's own texts (the buttons of message boxes, the labels and buttons of the file,
// print and page setup dialogs) go through the same dictionary as the program's texts:
// installed on the application, it gives the dictionary's text for every Qt text that has
// a record for the running code page and leaves the others to Qt.
class DictionaryTranslator : public QTranslator {
public:
    explicit DictionaryTranslator(const DictionaryTexts& texts, QObject* parent = nullptr)
        : QTranslator(parent), texts_(texts) {}

    QString translate(const char* context, const char* sourceText,
                      const char* disambiguation = nullptr, int n = -1) const override;
    bool isEmpty() const override { return false; }

private:
    const DictionaryTexts& texts_;
};

}  // namespace juv
