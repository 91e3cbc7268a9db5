// What an integer spin field of the window lets the designer type. One rule for the
// window and for every tool that types into the page model, so that a handler never
// sees a text the window could not hold.
#pragma once

#include <string_view>

namespace juv {

// Empty and a lone "-" (half-typed), otherwise an optional "-" and at most nine ASCII
// digits, so that whatever is held converts to an int. Refuses blanks, "+", decimal
// points and commas, exponents, hexadecimal, other scripts' digits, "nan" and "inf".
// The range is not checked here: the field puts a number back into its range when
// the designer leaves it.
bool numberFieldAccepts(std::string_view text);

}  // namespace juv
