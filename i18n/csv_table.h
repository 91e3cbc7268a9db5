// The comma-separated text table the dictionary is kept in.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace juv {

using CsvRow = std::vector<std::string>;

// Splits a comma-separated text into rows of fields. A field may be quoted with double
// quotes; inside quotes "" stands for one quote and commas and line ends are part of the
// field. Rows end in CR LF, LF or a lone CR. Empty lines are skipped; blanks around a field
// are kept, since dictionary texts may begin or end with one. The bytes are not converted.
std::vector<CsvRow> parseCsv(std::string_view text);

}  // namespace juv
