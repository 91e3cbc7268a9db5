// The CSV files the seed catalogue is built from: UTF-8, comma separated, a header row,
// fields in double quotes where they hold a comma or a quote ("" inside for a quote).
#pragma once

#include <QString>
#include <QStringList>

#include <stdexcept>
#include <vector>

namespace juv::seed {

class CsvError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CsvTable {
public:
    // Reads the whole file; throws CsvError when it cannot be read, a quote is left
    // open or a row has not as many fields as the header.
    static CsvTable read(const QString& path);
    static CsvTable parse(const QString& text, const QString& source);

    const QStringList& header() const { return header_; }
    const std::vector<QStringList>& rows() const { return rows_; }
    // Index of a header name; throws CsvError when the file has no such column.
    int column(const QString& name) const;

private:
    QString source_;
    QStringList header_;
    std::vector<QStringList> rows_;
};

}  // namespace juv::seed
