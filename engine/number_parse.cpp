#include "engine/number_parse.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <system_error>

namespace juv {

namespace {

std::string_view trimmed(const std::string& text) {
    constexpr std::string_view blanks = " \t\r\n\v\f";
    std::string_view view(text);
    const auto first = view.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    const auto last = view.find_last_not_of(blanks);
    return view.substr(first, last - first + 1);
}

}  // namespace

bool parseReal(const std::string& text, double& value) {
    const std::string_view view = trimmed(text);
    if (view.empty()) return false;
    double parsed = 0;
    // general = fixed or scientific; from_chars never reads a hexadecimal prefix here.
    const auto [end, ec] =
        std::from_chars(view.data(), view.data() + view.size(), parsed, std::chars_format::general);
    if (ec != std::errc{} || end != view.data() + view.size()) return false;
    // from_chars also reads "inf" and "nan"; neither is a length or a cross-section.
    if (!std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}

bool parseInteger(const std::string& text, int& value) {
    std::string_view view = trimmed(text);
    // from_chars takes "-" but not "+"; a "+" is followed by digits only.
    if (!view.empty() && view.front() == '+') {
        view.remove_prefix(1);
        if (view.empty() || view.front() < '0' || view.front() > '9') return false;
    }
    if (view.empty()) return false;
    std::int32_t parsed = 0;
    const auto [end, ec] = std::from_chars(view.data(), view.data() + view.size(), parsed, 10);
    if (ec != std::errc{} || end != view.data() + view.size()) return false;
    value = parsed;
    return true;
}

bool parsePlainDecimal(const std::string& text, double& value) {
    std::string_view view = trimmed(text);
    bool negative = false;
    if (!view.empty() && (view.front() == '+' || view.front() == '-')) {
        negative = view.front() == '-';
        view.remove_prefix(1);
    }
    // Digits with at most one "." and at least one digit, checked before from_chars,
    // which would also take "1e3", "inf" and "nan".
    bool seenPoint = false;
    bool seenDigit = false;
    for (const char c : view) {
        if (c >= '0' && c <= '9') {
            seenDigit = true;
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
        } else {
            return false;
        }
    }
    if (!seenDigit) return false;
    double parsed = 0;
    const auto [end, ec] =
        std::from_chars(view.data(), view.data() + view.size(), parsed, std::chars_format::fixed);
    if (ec != std::errc{} || end != view.data() + view.size() || !std::isfinite(parsed))
        return false;
    value = parsed == 0 ? 0.0 : (negative ? -parsed : parsed);
    return true;
}

}  // namespace juv
