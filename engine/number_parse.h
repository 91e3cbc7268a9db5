// Reading numbers typed by the designer or picked from a list.
#pragma once

#include <string>

namespace juv {

// A real in plain decimal notation with "." as separator, optionally with an exponent
// ("2.5", "-0.5", ".5", "1e3"); blanks around it are ignored. Rejects an empty text, a
// lone sign, a leading "+", trailing characters, hexadecimal, infinities, NaN and values
// out of the range of double. On failure `value` keeps what it held.
bool parseReal(const std::string& text, double& value);

// An integer: optional sign and decimal digits only, within the range of int32; blanks
// around it are ignored. On failure `value` keeps what it held.
bool parseInteger(const std::string& text, int& value);

// A decimal in the catalogue's plain notation: optional sign, digits with at most one
// ".", blanks around it ignored ("450", "3.3", "-0.33", "30.00"). Stricter than
// parseReal: no exponent, no hexadecimal, no infinities. "-0" reads as 0.
bool parsePlainDecimal(const std::string& text, double& value);

}  // namespace juv
