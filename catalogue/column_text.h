// One catalogue row as texts, column by column, and how a stored text becomes a number:
// what the row rules and the conversion of rows into records both read.
#pragma once

#include <functional>
#include <string>

#include "catalogue/schema.h"

namespace juv {

// The text of one column of the row being read, as the store gives it: text as it is,
// a number in plain decimal notation, null as "" (see storedText).
using ColumnText = std::function<std::string(const schema::Column&)>;

struct ColumnValue {
    const schema::Column* column;
    std::string text;
};

// A stored text as the number of a column's kind; throws CatalogueError naming the
// column when it is not one ("1e3", "+-1" and "3,3" are not; "+5" is).
double numberOf(const schema::Column& column, const std::string& text);

// The number of one column of the row being read, as numberOf gives it from the column's
// text (and failing as it fails); a store that holds numbers as numbers gives them without
// the text.
using ColumnNumber = std::function<double(const schema::Column&)>;

}  // namespace juv
