#include "tools/scenario/json.h"

#include <cstdint>

namespace juv {

namespace {

// The length of the UTF-8 sequence at the start of `text`, 0 when it is not one
// (a stray continuation byte, an overlong form, a surrogate, beyond U+10FFFF, cut off).
std::size_t utf8Length(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(0);
    std::size_t length;
    std::uint32_t code;
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0u) != 0x80u) return 0;
        code = (code << 6) | (byte(i) & 0x3Fu);
    }
    const std::uint32_t smallest = length == 3 ? 0x800 : 0x10000;
    if (length > 2 && code < smallest) return 0;
    if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
    return length;
}

}  // namespace

std::string quoteForMessage(std::string_view text, std::size_t limit) {
    static constexpr std::string_view ellipsis = "...";
    std::string out = "\"";
    std::size_t characters = 0;
    std::size_t cut = out.size();  // where the text ends if it has to be cut
    while (!text.empty()) {
        std::string piece;
        std::size_t used = 1;
        const auto c = static_cast<unsigned char>(text.front());
        if (c == '"' || c == '\\') {
            piece = {'\\', static_cast<char>(c)};
        } else if (c == '\n') {
            piece = "\\n";
        } else if (c == '\r') {
            piece = "\\r";
        } else if (c == '\t') {
            piece = "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            static constexpr char hex[] = "0123456789abcdef";
            piece = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xF]};
        } else if (const std::size_t length = utf8Length(text); length > 0) {
            piece = std::string(text.substr(0, length));
            used = length;
        } else {
            piece = "\xEF\xBF\xBD";  // U+FFFD
        }
        characters += c >= 0x80 ? 1 : piece.size();
        if (characters > limit) {
            out.resize(cut);
            out += ellipsis;
            break;
        }
        out += piece;
        if (characters + ellipsis.size() <= limit) cut = out.size();
        text.remove_prefix(used);
    }
    return out + "\"";
}

Json parseJson(std::string_view text) {
    // The library reads arrays and objects without recursion; the limit keeps the
    // values built from them shallow for everything that walks them afterwards.
    const Json::parser_callback_t limitDepth = [](int depth, Json::parse_event_t event, Json&) {
        if ((event == Json::parse_event_t::object_start ||
             event == Json::parse_event_t::array_start) &&
            depth >= kMaxJsonDepth)
            throw JsonError("JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        return true;
    };
    try {
        return Json::parse(text.begin(), text.end(), limitDepth);
    } catch (const Json::exception& e) {
        // "[json.exception.parse_error.101] parse error at line 1, column 2: …": the
        // library's tag says nothing to the reader.
        std::string why = e.what();
        if (!why.empty() && why.front() == '[') why.erase(0, why.find("] ") + 2);
        // The library echoes the whole token it stopped in, which may be megabytes long.
        static constexpr std::string_view lastRead = "; last read: '";
        const auto at = why.find(lastRead);
        if (at != std::string::npos && why.back() == '\'') {
            const std::string token = why.substr(at + lastRead.size());
            why.erase(at + lastRead.size() - 1);
            why += quoteForMessage(std::string_view(token).substr(0, token.size() - 1));
        }
        throw JsonError("JSON " + why);
    }
}

std::string dumpJson(const Json& value, int indent) {
    return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

}  // namespace juv
