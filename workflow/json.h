// A small JSON value with a reader and a writer, enough for scenarios and the
// printed page model. Objects keep their keys sorted.
#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace juv {

// Holds exactly one of six kinds in `value_`. Each constructor picks the kind, and the accessors
// below read it back without converting between kinds.
class Json {
public:
    using Array = std::vector<Json>;
    using Object = std::map<std::string, Json>;

    Json() = default;  // null
    Json(std::nullptr_t) {}
    Json(bool b) : value_(b) {}
    Json(double d) : value_(d) {}
    // An int is stored as a double, so there is no separate integer kind: `Json(3)` answers true
    // to isNumber and returns 3.0 from asNumber.
    Json(int i) : value_(static_cast<double>(i)) {}
    // Without this overload, a string literal would convert to bool (a standard conversion) in
    // preference to std::string (a user-defined one), and would be stored as true.
    Json(const char* s) : value_(std::string(s)) {}
    Json(std::string s) : value_(std::move(s)) {}
    Json(Array a) : value_(std::move(a)) {}
    Json(Object o) : value_(std::move(o)) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(value_); }
    bool isBool() const { return std::holds_alternative<bool>(value_); }
    bool isNumber() const { return std::holds_alternative<double>(value_); }
    bool isString() const { return std::holds_alternative<std::string>(value_); }
    bool isArray() const { return std::holds_alternative<Array>(value_); }
    bool isObject() const { return std::holds_alternative<Object>(value_); }

    // Each accessor throws std::runtime_error naming the expected kind when another kind is held;
    // asNumber on a boolean throws rather than returning 0 or 1.
    bool asBool() const { return get<bool>("a boolean"); }
    double asNumber() const { return get<double>("a number"); }
    const std::string& asString() const { return get<std::string>("a string"); }
    const Array& asArray() const { return get<Array>("an array"); }
    const Object& asObject() const { return get<Object>("an object"); }
    // Reuses the const accessor's kind check, then drops const. This is valid because this
    // overload is only reached on a non-const object.
    Array& asArray() { return const_cast<Array&>(std::as_const(*this).asArray()); }
    Object& asObject() { return const_cast<Object&>(std::as_const(*this).asObject()); }

    // Member of an object; null when absent.
    const Json& operator[](const std::string& key) const;
    bool has(const std::string& key) const;

    static Json parse(const std::string& text);  // throws std::runtime_error
    std::string dump(int indent = 2) const;

private:
    template <typename T>
    const T& get(const char* what) const {
        // get_if yields a null pointer when the variant holds another alternative, which sends
        // control to the throw.
        if (const T* v = std::get_if<T>(&value_)) return *v;
        throw std::runtime_error(std::string("JSON value is not ") + what);
    }
    void write(std::string& out, int indent, int depth) const;

    // monostate comes first so that a default-constructed value holds it, and that is what isNull
    // reports.
    std::variant<std::monostate, bool, double, std::string, Array, Object> value_;
};

}  // namespace juv
