/*
 * Converts a stored text to a number by the column's kind: Whole columns through `parseInteger`,
 * all others through `parsePlainDecimal`, and a failure throws `CatalogueError` naming both the
 * column and the text.
 */
#include "catalogue/column_text.h"

#include "engine/number_parse.h"
#include "engine/ports.h"

namespace juv {

double numberOf(const schema::Column& column, const std::string& text) {
    if (column.kind == schema::Kind::Whole) {
        int whole = 0;
        if (parseInteger(text, whole)) return whole;
        throw CatalogueError("catalogue: " + std::string(column.name) + " \"" + text +
                             "\" is not a whole number");
    }
    double value = 0;
    if (parsePlainDecimal(text, value)) return value;
    throw CatalogueError("catalogue: " + std::string(column.name) + " \"" + text +
                         "\" is not a number");
}

}  // namespace juv
