/*
 * Splits UTF-8 text into a header and rows of fields in one pass over its characters, tracking
 * whether the current field is inside quotes and whether it has begun. Every record is collected
 * first. Only then is the first record taken as the header and each later one checked against its
 * field count, so the first row of the wrong width stops the parse.
 */
#include "catalogue/seed/csv_table.h"

#include <QFile>

namespace juv::seed {

CsvTable CsvTable::read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw CsvError("cannot read " + path.toStdString() + ": " +
                       file.errorString().toStdString());
    }
    // The whole file is decoded as UTF-8 at once, and the path becomes the source named in every
    // error.
    return parse(QString::fromUtf8(file.readAll()), path);
}

CsvTable CsvTable::parse(const QString& text, const QString& source) {
    std::vector<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false;
    // True once a field holds a character or an opening quote. A quote opens quoting only at the
    // very start of a field, so in ab"c the quote is kept as a letter.
    bool fieldStarted = false;
    const auto endField = [&] {
        record.append(field);
        field.clear();
        fieldStarted = false;
    };
    const auto endRecord = [&] {
        endField();
        // A blank line is no record.
        if (!(record.size() == 1 && record.front().isEmpty())) records.push_back(record);
        record.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == u'"') {
                // Inside quotes a doubled quote is one literal quote and a single one ends
                // quoting. Text after the closing quote is appended to the same field.
                if (i + 1 < text.size() && text.at(i + 1) == u'"') {
                    field.append(u'"');
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field.append(c);
            }
        } else if (c == u'"' && !fieldStarted) {
            quoted = true;
            fieldStarted = true;
        } else if (c == u',') {
            endField();
        } else if (c == u'\n') {
            endRecord();
        } else if (c == u'\r') {
            // CRLF line ends: the \n ends the record.
        } else if (c == QChar(0xFEFF) && i == 0) {
            // byte order mark
        } else {
            field.append(c);
            fieldStarted = true;
        }
    }
    if (quoted) throw CsvError(source.toStdString() + ": a quoted field is not closed");
    // Text without a final newline still ends its last record: a,b gives two fields, and a, gives
    // a second, empty field.
    if (fieldStarted || !record.isEmpty()) endRecord();
    if (records.empty()) throw CsvError(source.toStdString() + ": no header row");

    CsvTable table;
    table.source_ = source;
    table.header_ = records.front();
    for (std::size_t r = 1; r < records.size(); ++r) {
        if (records[r].size() != table.header_.size()) {
            // The row number counts records with the header as 1; blank lines are not counted.
            throw CsvError(source.toStdString() + ": row " + std::to_string(r + 1) + " has " +
                           std::to_string(records[r].size()) + " fields, the header " +
                           std::to_string(table.header_.size()));
        }
        table.rows_.push_back(std::move(records[r]));
    }
    return table;
}

int CsvTable::column(const QString& name) const {
    const qsizetype index = header_.indexOf(name);
    if (index < 0) {
        throw CsvError(source_.toStdString() + ": no column " + name.toStdString());
    }
    return static_cast<int>(index);
}

}  // namespace juv::seed
