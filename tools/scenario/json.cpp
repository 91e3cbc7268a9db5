#include "tools/scenario/json.h"

namespace juv {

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
        throw JsonError("JSON " + why);
    }
}

std::string dumpJson(const Json& value, int indent) {
    return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

}  // namespace juv
