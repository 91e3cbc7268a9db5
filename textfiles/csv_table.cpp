#include "textfiles/csv_table.h"

namespace juv {

std::vector<CsvRow> parseCsv(std::string_view text) {
    std::vector<std::size_t> lines;
    return parseCsv(text, lines);
}

std::vector<CsvRow> parseCsv(std::string_view text, std::vector<std::size_t>& lines) {
    lines.clear();
    // Editors on Windows like to put a byte order mark in front of a UTF-8 file.
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    if (text.substr(0, bom.size()) == bom) text.remove_prefix(bom.size());

    std::vector<CsvRow> rows;
    CsvRow row;
    std::string field;
    bool quoted = false;      // inside a quoted part of the field
    bool wasQuoted = false;   // the field began with a quote
    std::size_t line = 1;     // the line of the text being read
    std::size_t rowLine = 1;  // the line the row being read began on

    const auto endField = [&] {
        row.push_back(std::move(field));
        field.clear();
        wasQuoted = false;
    };
    const auto endRow = [&] {
        const bool emptyLine = row.empty() && field.empty() && !wasQuoted;
        if (!emptyLine) {
            endField();
            rows.push_back(std::move(row));
            lines.push_back(rowLine);
        }
        row.clear();
    };

    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '\n' || c == '\r') {
                // A line end within the field, kept as it stands.
                field += c;
                if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') field += text[++i];
                ++line;
            } else if (c != '"') {
                field += c;
            } else if (i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else {
                quoted = false;
            }
        } else if (c == ',') {
            endField();
        } else if (c == '\n' || c == '\r') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            endRow();
            rowLine = ++line;
        } else if (c == '"' && field.empty() && !wasQuoted) {
            quoted = true;
            wasQuoted = true;
        } else {
            // A quote in the middle of an unquoted field is taken as it stands.
            field += c;
        }
    }
    endRow();
    return rows;
}

CsvTable CsvTable::parse(std::string_view text) {
    CsvTable table;
    std::vector<CsvRow> rows = parseCsv(text);
    if (rows.empty()) return table;
    table.header = std::move(rows.front());
    for (std::size_t r = 1; r < rows.size(); ++r) {
        if (rows[r].size() == table.header.size()) {
            table.rows.push_back(std::move(rows[r]));
        } else {
            table.ragged.push_back({r + 1, rows[r].size()});
        }
    }
    return table;
}

int CsvTable::column(std::string_view name) const {
    for (std::size_t i = 0; i < header.size(); ++i) {
        if (header[i] == name) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace juv
