// Numbers as the designer sees them. Nobody formats a figure by hand: every
// displayed number goes through here, so all pages agree digit for digit. A value
// that is not a finite number has no text: a display shows nothing rather than
// "nan" or "inf".
#pragma once

#include <initializer_list>
#include <string>

namespace juv {

// The general format: the shortest text with at most 15 significant digits, no
// trailing zeros, no thousands separator. Fixed notation unless |v| < 0.00001 or
// the value needs more than 15 integer digits; then "1.5E-6", "1E16".
std::string formatGeneral(double value);

// The fixed patterns "0.0" .. "0.0000": exactly `decimals` decimals, at least one
// integer digit, rounded half away from zero on the decimal value as the general
// format shows it (so 0.125 gives "0.13" and 2.675 gives "2.68").
std::string formatFixed(double value, int decimals);

// A fixed pattern with its sign always written: "+12.50", "-0.30", and "0.00" for a value
// that rounds to zero. For margins, whose sign says on which side of a limit a value lies.
std::string formatSigned(double value, int decimals);

// The shortest text in plain decimal notation that reads back as `value`, with "."
// whatever the locale and never an exponent ("3.3", "450", "0.0000001"): the form
// the catalogue stores numbers in.
std::string formatPlainDecimal(double value);

// The decimal separator of the user's locale; "." unless the program sets another.
char decimalSeparator();
// A separator that is not one printable ASCII character falls back to ".".
void setDecimalSeparator(char separator);
// The locale's separator as UTF-8 text: used when it is exactly one byte, else ".".
void setDecimalSeparator(const std::string& localeSeparator);

// Puts the numbers into the %d of a user text in turn. A dictionary text with fewer %d
// shows fewer numbers, one with more keeps the extra %d: a faulty entry never crashes.
std::string fillNumbers(const std::string& text, std::initializer_list<int> numbers);

}  // namespace juv
