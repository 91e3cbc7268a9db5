// Comma-separated text tables: the dictionary and the sources of the seed catalogue.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace juv {

using CsvRow = std::vector<std::string>;

// Splits a comma-separated text into rows of fields. A field may be quoted with double
// quotes; inside quotes "" stands for one quote and commas and line ends are part of the
// field. Rows end in CR LF, LF or a lone CR. A UTF-8 byte order mark at the start is
// skipped; empty lines are skipped; blanks around a field are kept, since texts may
// begin or end with one. The bytes are not converted.
std::vector<CsvRow> parseCsv(std::string_view text);
// As above; `lines` gets, for each row, the line of the text it begins on (1 is the first;
// a line end inside a quoted field counts too), for messages that name the line.
std::vector<CsvRow> parseCsv(std::string_view text, std::vector<std::size_t>& lines);

// A table: the first row names the columns.
struct CsvTable {
    struct Ragged {
        std::size_t row;     // 1 is the header row
        std::size_t fields;  // what the row holds
    };

    CsvRow header;               // empty when the text holds no row at all
    std::vector<CsvRow> rows;    // the rows with exactly as many fields as the header
    std::vector<Ragged> ragged;  // the others, left out of `rows`: never guessed at

    static CsvTable parse(std::string_view text);

    // Index of the first header field equal to `name`, or -1.
    int column(std::string_view name) const;
};

}  // namespace juv
