#include "engine/name_text.h"

#include <cstddef>
#include <optional>
#include <utility>

namespace juv {

namespace {

// The code point that starts at `at` and its length in bytes; nothing for a byte that
// starts no well-formed sequence.
std::optional<std::pair<char32_t, std::size_t>> decodeAt(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(at);
    if (first < 0x80) return std::pair<char32_t, std::size_t>{first, 1};
    const std::size_t length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC2 ? 2 : 0;
    if (length == 0 || first > 0xF4 || at + length > text.size()) return std::nullopt;
    char32_t c = first & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return std::nullopt;
        c = (c << 6) | (byte(at + i) & 0x3F);
    }
    return std::pair<char32_t, std::size_t>{c, length};
}

// The length of the UTF-8 sequence that ends just before `end`, or 0.
std::size_t lengthBefore(std::string_view text, std::size_t end) {
    for (std::size_t length = 1; length <= 4 && length <= end; ++length) {
        const auto decoded = decodeAt(text, end - length);
        if (decoded && decoded->second == length) return length;
    }
    return 0;
}

}  // namespace

bool isInvisible(char32_t c) {
    if (c <= 0x20 || (c >= 0x7F && c <= 0xA0)) return true;  // controls, blank, no-break space
    switch (c) {
        case 0x00AD:  // soft hyphen
        case 0x034F:  // combining grapheme joiner
        case 0x061C:  // Arabic letter mark
        case 0x1680:  // Ogham space mark
        case 0x180E:  // Mongolian vowel separator
        case 0x3000:  // ideographic space
        case 0xFEFF:  // byte order mark, zero-width no-break space
            return true;
        default:
            break;
    }
    return (c >= 0x2000 && c <= 0x200F) ||  // spaces of every width, zero-width, direction marks
           (c >= 0x2028 && c <= 0x202F) ||  // line and paragraph separators, embeddings
           (c >= 0x205F && c <= 0x206F);    // medium space, word joiner, invisible operators
}

std::string trimmedName(std::string_view name) {
    std::size_t begin = 0;
    while (begin < name.size()) {
        const auto decoded = decodeAt(name, begin);
        if (!decoded || !isInvisible(decoded->first)) break;
        begin += decoded->second;
    }
    std::size_t end = name.size();
    while (end > begin) {
        const std::size_t length = lengthBefore(name, end);
        if (length == 0) break;
        const auto decoded = decodeAt(name, end - length);
        if (!isInvisible(decoded->first)) break;
        end -= length;
    }
    return std::string(name.substr(begin, end - begin));
}

}  // namespace juv
