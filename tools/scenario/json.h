// JSON for scenarios and the printed page model, read and written with nlohmann-json.
// Reading is locale-free, refuses text that is not JSON (including escapes that do not
// form UTF-16 pairs) and stops at a nesting depth no scenario needs, so that hostile
// input ends in one error line instead of a stack overflow further on.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace juv {

using Json = nlohmann::json;

// Deeper than any scenario or page model: a scenario's catalogue rows sit at level 4.
inline constexpr int kMaxJsonDepth = 64;

// Text that is not JSON; what() is one line saying where and why.
class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The value of the whole text; throws JsonError.
Json parseJson(std::string_view text);

// The value as text, `indent` spaces per level (-1: one line). Bytes that are not UTF-8
// (a catalogue text in another encoding) are written as U+FFFD.
std::string dumpJson(const Json& value, int indent = 2);

// How many characters a message quotes of a text it echoes.
inline constexpr std::size_t kMaxQuotedCharacters = 200;

// `text` in double quotes for a one-line message: control characters escaped as in JSON,
// bytes that are not UTF-8 as U+FFFD, and at most `limit` characters between the quotes
// (a longer text is cut and ends in "..."), so that no text can break or flood the line.
std::string quoteForMessage(std::string_view text, std::size_t limit = kMaxQuotedCharacters);

}  // namespace juv
