/*
 * Reads the dictionary file on first use and answers lookups by an exact (key, code page, sequence
 * number) triple. DictionaryTable::parse finds the columns by header name, turns each CSV row into
 * a Record and indexes the first record of each triple in a hash map that find consults.
 * Dictionary::table locates and parses the file once and caches the result, an empty table when
 * the file is missing or unreadable. DictionaryTexts falls back to the designed text and
 * DictionaryTranslator to Qt's own.
 */
#include "i18n/dictionary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cctype>
#include <utility>

#include "textfiles/csv_table.h"

namespace juv {

namespace {

// Byte-wise comparison ignoring ASCII case; the four-iterator std::equal also requires equal
// lengths, so "DDKey" never matches "DDKeys".
bool sameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

// Only spaces and tabs are stripped; used on header names, never on field values.
std::string_view trimmed(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// Column of a header name, or -1.
int columnOf(const CsvRow& header, std::string_view name) {
    // On a repeated header name the leftmost column wins.
    for (std::size_t i = 0; i < header.size(); ++i) {
        if (sameName(trimmed(header[i]), name)) return static_cast<int>(i);
    }
    return -1;
}

// An absent column yields the default, so a file without SeqNo reads "0" and matches the default
// lookup.
std::string fieldOf(const CsvRow& row, int column, std::string_view absent) {
    return column < 0 ? std::string(absent) : row[static_cast<std::size_t>(column)];
}

}  // namespace

std::string DictionaryTable::indexKey(std::string_view key, std::string_view codePage,
                                      std::string_view seqNo) {
    // NUL does not occur in a text file, so it separates the three fields safely.
    std::string k;
    // The 2 covers the two NUL separators.
    k.reserve(key.size() + codePage.size() + seqNo.size() + 2);
    k.append(key).append(1, '\0').append(codePage).append(1, '\0').append(seqNo);
    return k;
}

DictionaryTable DictionaryTable::parse(std::string_view content) {
    DictionaryTable table;
    const CsvTable csv = CsvTable::parse(content);
    const CsvRow& header = csv.header;
    const int key = columnOf(header, "DDKey");
    const int codePage = columnOf(header, "CodePage");
    const int seqNo = columnOf(header, "SeqNo");
    const int value = columnOf(header, "DisplayValue");
    // CodePage and SeqNo are optional; without DDKey or DisplayValue no record is read.
    if (key < 0 || value < 0) return table;

    // A row with fewer or more fields than the header is no record.
    table.records_.reserve(csv.rows.size());
    for (const CsvRow& row : csv.rows) {
        Record record{fieldOf(row, key, ""), fieldOf(row, codePage, ""), fieldOf(row, seqNo, "0"),
                      fieldOf(row, value, "")};
        // emplace keeps an existing entry, so for a duplicated triple the first record stays
        // indexed; the index is taken before push_back, so it is the new record's position.
        table.index_.emplace(indexKey(record.key, record.codePage, record.seqNo),
                             table.records_.size());
        table.records_.push_back(std::move(record));
    }
    return table;
}

const std::string* DictionaryTable::find(std::string_view key, std::string_view codePage,
                                         std::string_view seqNo) const {
    const auto it = index_.find(indexKey(key, codePage, seqNo));
    // The pointer points into records_ and stays valid while the table is unchanged, which
    // Dictionary keeps for the run.
    return it == index_.end() ? nullptr : &records_[it->second].displayValue;
}

QString locateDictionary(const QString& fileName, const QString& programFolder) {
    // Search order: current directory, program folder, then each PATH entry; the first existing
    // file wins.
    QStringList folders{QDir::currentPath(), programFolder};
    folders += qEnvironmentVariable("PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts);
    for (const QString& folder : folders) {
        if (folder.isEmpty()) continue;
        const QFileInfo file(QDir(folder), fileName);
        if (file.isFile()) return file.absoluteFilePath();
    }
    return {};
}

Dictionary::Dictionary(QString programFolder, QString fileName)
    : programFolder_(std::move(programFolder)), fileName_(std::move(fileName)) {}

const DictionaryTable& Dictionary::table() const {
    if (!table_) {
        // Emplacing before reading caches an empty table when locating or reading fails, so the
        // file is never tried again.
        table_.emplace();
        const QString path = locateDictionary(fileName_, programFolder_);
        QFile file(path);
        if (!path.isEmpty() && file.open(QIODevice::ReadOnly)) {
            const QByteArray content = file.readAll();
            // After a read error the table stays empty rather than holding a partial parse.
            if (file.error() == QFileDevice::NoError) {
                *table_ = DictionaryTable::parse(std::string_view(
                    content.constData(), static_cast<std::size_t>(content.size())));
            }
        }
    }
    return *table_;
}

const std::string* Dictionary::find(const std::string& key, int codePage) const {
    // The code page is matched as decimal text, e.g. 936 becomes "936", with SeqNo "0".
    return table().find(key, std::to_string(codePage));
}

std::string Dictionary::lookup(const std::string& key, int codePage) const {
    const std::string* shown = find(key, codePage);
    return shown ? *shown : key;
}

std::string DictionaryTexts::text(const std::string& designed) const {
    return lookupsOn_ ? dictionary_.lookup(designed, codePage_) : designed;
}

const std::string* DictionaryTexts::find(const std::string& designed) const {
    return lookupsOn_ ? dictionary_.find(designed, codePage_) : nullptr;
}

QString DictionaryTranslator::translate(const char* context, const char* sourceText,
                                        const char* /*disambiguation*/, int /*n*/) const {
    if (sourceText == nullptr || *sourceText == '\0') return {};
    // Key names of shortcuts are parsed back as well as shown, and the layout direction
    // is a setting, not a text: both stay Qt's.
    const std::string_view from = context != nullptr ? context : "";
    // These contexts keep Qt's own text, so shortcut key names still parse back.
    if (from == "QShortcut" || from == "QGuiApplication") return {};
    const std::string* shown = texts_.find(sourceText);
    // A null text tells Qt to keep its own.
    return shown ? QString::fromStdString(*shown) : QString();
}

}  // namespace juv
