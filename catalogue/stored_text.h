// Catalogue values as text. Every column is read as text and converted where a number
// is needed; the store may hold a number either as text ("30.00") or as a number (30.0).
#pragma once

#include <optional>
#include <string>
#include <string_view>

class QVariant;

namespace juv {

namespace schema {
struct Column;
}

// The text form of a stored value: text as it is (UTF-8), a number in plain decimal
// notation with "." (REAL 450.0 reads "450", 3.3 reads "3.3", 1e21 reads
// "1000000000000000000000"), null as "".
std::string storedText(const QVariant& value);

// A decimal number in plain notation: optional sign, digits with an optional "." part
// ("450", "-0.33", "30.00", ".5"); blanks around it are ignored. No exponent, no group
// separator, no "inf" or "nan". nullopt when the text is not such a number.
std::optional<double> decimalFromText(std::string_view text);

// A whole number: optional sign and digits, within the range of int. A decimal part,
// even ".0", makes it fail.
std::optional<int> wholeFromText(std::string_view text);

// A stored value as the number of the column's kind: what numberOf(column,
// storedText(value)) gives, failing as that fails, but a number stored as a number is
// taken as it is rather than written out and parsed back.
double storedNumber(const schema::Column& column, const QVariant& value);

// The shortest plain decimal text that reads back as `value` ("450", "3.3", "0.0000001").
std::string plainDecimal(double value);

}  // namespace juv
