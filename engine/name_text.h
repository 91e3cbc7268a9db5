// Names typed or imported into the catalogue (makers, module types, inverter models):
// what is cut from their ends so that "JKM290M-60 " and "JKM290M-60" are one name.
#pragma once

#include <string>
#include <string_view>

namespace juv {

// Whether the code point shows nothing: white space of any script (blank, no-break space,
// ideographic space, line breaks), control characters and the invisible format
// characters (zero-width space and joiners, direction marks, word joiner, byte order
// mark, soft hyphen).
bool isInvisible(char32_t c);

// The UTF-8 name without invisible code points at its start and end; bytes that are not
// UTF-8 are kept as they are.
std::string trimmedName(std::string_view name);

}  // namespace juv
