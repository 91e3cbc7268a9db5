/*
 * Turns JSON text into Json values and Json values back into text. A Reader walks the text with
 * one offset. It picks the object, array, string, keyword or number parser from the next
 * character, and on any fault it throws std::runtime_error naming the offset. Writing recurses
 * through write, where the depth sets the indentation, and every string and key passes through
 * writeString for escaping. Looking up a key returns a shared null value when the key is missing
 * or the value is not an object.
 */
#include "workflow/json.h"

#include <cmath>
#include <cstdio>
#include <utility>

namespace juv {

namespace {

// Holds a reference to the text, so the text must outlive the Reader; Json::parse keeps it alive
// for the whole call.
class Reader {
public:
    explicit Reader(const std::string& text) : s_(text) {}

    // The text must be exactly one value with only blanks after it: "1 2" reads 1, skips to offset
    // 2 and fails there.
    Json document() {
        Json v = value();
        skip();
        if (pos_ != s_.size()) fail("unexpected text after the value");
        return v;
    }

private:
    [[noreturn]] void fail(const std::string& why) const {
        throw std::runtime_error("JSON: " + why + " at offset " + std::to_string(pos_));
    }
    void skip() {
        while (pos_ < s_.size() &&
               (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n' || s_[pos_] == '\r'))
            ++pos_;
    }
    // Advances only on a full match: "tru" matches no keyword, falls through to number() and fails
    // as "unexpected character".
    bool consume(const char* word) {
        const std::string w(word);
        if (s_.compare(pos_, w.size(), w) == 0) {
            pos_ += w.size();
            return true;
        }
        return false;
    }
    // The keywords are tried before number(), so every other start character ends up there and is
    // judged by it.
    Json value() {
        skip();
        if (pos_ >= s_.size()) fail("unexpected end");
        const char ch = s_[pos_];
        if (ch == '{') return object();
        if (ch == '[') return array();
        if (ch == '"') return Json(string());
        if (consume("true")) return Json(true);
        if (consume("false")) return Json(false);
        if (consume("null")) return Json();
        return number();
    }
    // Assigning through o[key] means a repeated key keeps its last value. After a comma a key is
    // required, so a trailing comma as in {"a":1,} fails as "expected a key".
    Json object() {
        ++pos_;
        Json::Object o;
        skip();
        if (pos_ < s_.size() && s_[pos_] == '}') {
            ++pos_;
            return Json(std::move(o));
        }
        for (;;) {
            skip();
            if (pos_ >= s_.size() || s_[pos_] != '"') fail("expected a key");
            std::string key = string();
            skip();
            if (pos_ >= s_.size() || s_[pos_] != ':') fail("expected ':'");
            ++pos_;
            o[key] = value();
            skip();
            if (pos_ < s_.size() && s_[pos_] == ',') {
                ++pos_;
                continue;
            }
            if (pos_ < s_.size() && s_[pos_] == '}') {
                ++pos_;
                return Json(std::move(o));
            }
            fail("expected ',' or '}'");
        }
    }
    // A trailing comma as in [1,] hands ']' to value(), which fails in number() as "unexpected
    // character".
    Json array() {
        ++pos_;
        Json::Array a;
        skip();
        if (pos_ < s_.size() && s_[pos_] == ']') {
            ++pos_;
            return Json(std::move(a));
        }
        for (;;) {
            a.push_back(value());
            skip();
            if (pos_ < s_.size() && s_[pos_] == ',') {
                ++pos_;
                continue;
            }
            if (pos_ < s_.size() && s_[pos_] == ']') {
                ++pos_;
                return Json(std::move(a));
            }
            fail("expected ',' or ']'");
        }
    }
    // Standard UTF-8 layout by range. For example, U+00E9 takes the two-byte branch:
    // 0xC0|(0xE9>>6) gives 0xC3 and 0x80|(0xE9&0x3F) gives 0xA9.
    static void appendUtf8(std::string& out, unsigned cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    // Reads exactly four hex digits of either case: "00E9" gives 0xE9.
    unsigned hex4() {
        if (pos_ + 4 > s_.size()) fail("short \\u escape");
        unsigned v = 0;
        for (int i = 0; i < 4; ++i) {
            const char h = s_[pos_++];
            v <<= 4;
            if (h >= '0' && h <= '9')
                v |= static_cast<unsigned>(h - '0');
            else if (h >= 'a' && h <= 'f')
                v |= static_cast<unsigned>(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F')
                v |= static_cast<unsigned>(h - 'A' + 10);
            else
                fail("bad \\u escape");
        }
        return v;
    }
    std::string string() {
        ++pos_;  // opening quote
        std::string out;
        for (;;) {
            if (pos_ >= s_.size()) fail("unterminated string");
            const char ch = s_[pos_++];
            if (ch == '"') return out;
            if (ch != '\\') {
                out += ch;
                continue;
            }
            if (pos_ >= s_.size()) fail("unterminated escape");
            const char e = s_[pos_++];
            switch (e) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    unsigned cp = hex4();
                    if (cp >= 0xD800 && cp < 0xDC00 && consume("\\u")) {
                        const unsigned low = hex4();
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    }
                    appendUtf8(out, cp);
                    break;
                }
                default:
                    fail("bad escape");
            }
        }
    }
    // Scans a loose run of digits, '.', 'e', 'E', '+' and '-', then lets stod decide. A leading
    // '+' is therefore accepted.
    Json number() {
        const size_t start = pos_;
        if (pos_ < s_.size() && (s_[pos_] == '-' || s_[pos_] == '+')) ++pos_;
        while (pos_ < s_.size() &&
               (std::isdigit(static_cast<unsigned char>(s_[pos_])) || s_[pos_] == '.' ||
                s_[pos_] == 'e' || s_[pos_] == 'E' || s_[pos_] == '-' || s_[pos_] == '+'))
            ++pos_;
        if (start == pos_) fail("unexpected character");
        try {
            size_t used = 0;
            const std::string text = s_.substr(start, pos_ - start);
            const double d = std::stod(text, &used);
            // stod may stop early: "1-2" reads 1 with used = 1, so the leftover "-2" makes this a
            // bad number.
            if (used != text.size()) fail("bad number");
            return Json(d);
        } catch (const std::logic_error&) {
            fail("bad number");
        }
    }

    const std::string& s_;
    size_t pos_ = 0;
};

void writeString(std::string& out, const std::string& s) {
    out += '"';
    for (const char ch : s) {
        switch (ch) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(ch) < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned char>(ch));
                    out += buf;
                } else {
                    out += ch;
                }
        }
    }
    out += '"';
}

}  // namespace

// Returns the one static null for a non-object or a missing key, so chains such as j["a"]["b"]
// never throw. The returned reference stays valid because the null is static.
const Json& Json::operator[](const std::string& key) const {
    static const Json null;
    if (!isObject()) return null;
    const auto& o = std::get<Object>(value_);
    auto it = o.find(key);
    return it == o.end() ? null : it->second;
}

bool Json::has(const std::string& key) const {
    return isObject() && std::get<Object>(value_).count(key) != 0;
}

Json Json::parse(const std::string& text) { return Reader(text).document(); }

std::string Json::dump(int indent) const {
    std::string out;
    write(out, indent, 0);
    return out;
}

// With an indent of 0 or less the newline helper does nothing, so the output has no line breaks or
// indentation. Otherwise each element or member starts on its own line, indented by indent times
// its depth.
void Json::write(std::string& out, int indent, int depth) const {
    const auto newline = [&](int level) {
        if (indent <= 0) return;
        out += '\n';
        out.append(static_cast<size_t>(indent * level), ' ');
    };
    if (isNull()) {
        out += "null";
    } else if (isBool()) {
        out += asBool() ? "true" : "false";
    } else if (isNumber()) {
        const double d = asNumber();
        char buf[32];
        // Whole numbers below 1e15 in magnitude are printed without a fraction: 3.0 gives "3".
        // Other finite values use %.17g so they read back exactly, for example 0.1 gives
        // "0.10000000000000001". Infinities and NaN are written as 0.
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15)
            std::snprintf(buf, sizeof buf, "%.0f", d);
        else
            std::snprintf(buf, sizeof buf, "%.17g", std::isfinite(d) ? d : 0.0);
        out += buf;
    } else if (isString()) {
        writeString(out, asString());
    } else if (isArray()) {
        const auto& a = asArray();
        out += '[';
        for (size_t i = 0; i < a.size(); ++i) {
            // The comma comes before the line break, so it ends the previous element's line. An
            // empty array prints as "[]" with no break.
            if (i) out += ',';
            newline(depth + 1);
            a[i].write(out, indent, depth + 1);
        }
        if (!a.empty()) newline(depth);
        out += ']';
    } else {
        const auto& o = asObject();
        out += '{';
        bool first = true;
        for (const auto& [key, value] : o) {
            if (!first) out += ',';
            first = false;
            newline(depth + 1);
            writeString(out, key);
            // Uses ": " when indenting and ":" in compact output.
            out += indent > 0 ? ": " : ":";
            value.write(out, indent, depth + 1);
        }
        if (!o.empty()) newline(depth);
        out += '}';
    }
}

}  // namespace juv
