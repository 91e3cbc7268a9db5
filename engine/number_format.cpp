#include "engine/number_format.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>
#include <system_error>

namespace juv {
namespace {

char g_separator = '.';

// A finite non-zero value as at most 15 significant decimal digits:
// value = 0.d1d2d3... * 10^pointPos (digits without trailing zeros).
struct Decimal {
    bool negative = false;
    std::string digits;  // empty for zero
    int pointPos = 0;    // position of the decimal point relative to the first digit
};

Decimal toDecimal(double value) {
    Decimal d;
    if (value == 0 || !std::isfinite(value)) return d;
    // d.dddddddddddddde[+-]XX, the same digits in every locale.
    char buf[64];
    const auto [end, ec] =
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
    if (ec != std::errc{}) throw std::logic_error("number text does not fit");
    const char* p = buf;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    for (; p != end && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') d.digits.push_back(*p);
    int exponent = 0;
    if (p != end) {
        ++p;  // 'e'
        if (p != end && *p == '+') ++p;
        std::from_chars(p, end, exponent);
    }
    d.pointPos = exponent + 1;
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) d.negative = false;
    return d;
}

std::string fixedText(const Decimal& d) {
    std::string out = d.negative ? "-" : "";
    if (d.pointPos <= 0) {
        out += '0';
        out += g_separator;
        out.append(static_cast<size_t>(-d.pointPos), '0');
        out += d.digits;
        return out;
    }
    const auto intDigits = static_cast<size_t>(d.pointPos);
    if (d.digits.size() <= intDigits) {
        out += d.digits;
        out.append(intDigits - d.digits.size(), '0');
        return out;
    }
    out += d.digits.substr(0, intDigits);
    out += g_separator;
    out += d.digits.substr(intDigits);
    return out;
}

std::string scientificText(const Decimal& d) {
    std::string out = d.negative ? "-" : "";
    out += d.digits[0];
    if (d.digits.size() > 1) {
        out += g_separator;
        out += d.digits.substr(1);
    }
    out += 'E';
    out += std::to_string(d.pointPos - 1);
    return out;
}

}  // namespace

std::string formatPlainDecimal(double value) {
    // Room for the longest fixed form of a double (about 330 characters).
    char buffer[400];
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (ec != std::errc{}) throw std::logic_error("number text does not fit");
    return std::string(buffer, end);
}

char decimalSeparator() { return g_separator; }

void setDecimalSeparator(char separator) {
    // Only a printable ASCII character keeps every number text valid UTF-8 and
    // readable back; anything else (no character, a byte of a longer one) gives ".".
    g_separator = separator > ' ' && separator < 0x7F ? separator : '.';
}

void setDecimalSeparator(const std::string& localeSeparator) {
    setDecimalSeparator(localeSeparator.size() == 1 ? localeSeparator[0] : '\0');
}

std::string formatGeneral(double value) {
    if (!std::isfinite(value)) return {};
    const Decimal d = toDecimal(value);
    if (d.digits.empty()) return "0";
    // pointPos - 1 is the decimal exponent of the first digit.
    const int exponent = d.pointPos - 1;
    if (exponent < -5 || exponent >= 15) return scientificText(d);
    return fixedText(d);
}

std::string formatFixed(double value, int decimals) {
    if (!std::isfinite(value)) return {};
    Decimal d = toDecimal(value);
    // Integer digits followed by exactly `decimals` decimals, as one digit string.
    int intCount = d.pointPos > 0 ? d.pointPos : 0;
    std::string digits =
        d.pointPos <= 0 ? std::string(static_cast<size_t>(-d.pointPos), '0') + d.digits : d.digits;
    const size_t keep = static_cast<size_t>(intCount + decimals);
    bool roundUp = digits.size() > keep && digits[keep] >= '5';
    if (digits.size() < keep) digits.append(keep - digits.size(), '0');
    digits.resize(keep);
    if (roundUp) {
        int i = static_cast<int>(keep) - 1;
        for (; i >= 0; --i) {
            if (digits[static_cast<size_t>(i)] == '9') {
                digits[static_cast<size_t>(i)] = '0';
            } else {
                ++digits[static_cast<size_t>(i)];
                break;
            }
        }
        if (i < 0) {
            digits = std::string("1") + digits;
            ++intCount;
        }
    }
    const auto split = static_cast<size_t>(intCount);
    const bool allZero = digits.find_first_not_of('0') == std::string::npos;
    std::string out = (d.negative && !allZero) ? "-" : "";
    if (split == 0)
        out.push_back('0');
    else
        out.append(digits, 0, split);
    const std::string fracPart = digits.substr(split);
    if (decimals > 0) {
        out += g_separator;
        out += fracPart;
    }
    return out;
}

std::string formatSigned(double value, int decimals) {
    const std::string text = formatFixed(value, decimals);
    // NAN and INF have no digit either
    if (text.front() == '-' || text.find_first_of("123456789") == std::string::npos) return text;
    return "+" + text;
}

std::string fillNumbers(const std::string& text, std::initializer_list<int> numbers) {
    std::string out;
    auto next = numbers.begin();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == 'd' && next != numbers.end()) {
            out += std::to_string(*next++);
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace juv
