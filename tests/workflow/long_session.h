// A long design session, made in code from rounds of one design each: site, tilt and
// azimuth, inverter, three strings (makers, types, counts keystroke by keystroke),
// cabling, result, a city change with the design complete, and New Design. Rounds
// differ by their number with a period of 12, so round r and round r + 12 play the same
// steps. For the standard test catalogue (tests/fixtures/workflow/catalogue.json).
#pragma once

#include <string>

#include "tools/scenario/json.h"

namespace juv::testing {

inline constexpr int kSessionPeriod = 12;

inline Json sessionRound(int round) {
    const int r = round % kSessionPeriod;
    const auto text = [](int value) { return std::to_string(value); };
    Json steps = Json::array();
    const auto choose = [&](const char* list, const std::string& item) {
        steps.push_back({{"choose", list}, {"text", item}});
    };
    const auto type = [&](const char* input, const std::string& typed) {
        steps.push_back({{"type", input}, {"text", typed}});
    };
    const auto page = [&](const char* name) { steps.push_back({{"page", name}}); };

    const char* city = r % 2 ? "Beta" : "Alpha";
    const char* otherCity = r % 2 ? "Alpha" : "Beta";
    choose("ComboBox1", "Testland");
    choose("ComboBox2", city);
    type("SpinEdit4", text(10 + r * 3));
    type("SpinEdit5", text(-30 + r * 5));
    type("SpinEdit3", text(40 + r));
    page("Page4");
    choose("ComboBox17", r % 3 ? "JUV-R3KTL" : "JUV-R4KTL");
    page("Page5");
    const struct {
        const char *maker, *type, *strings, *perString;
    } strings[] = {
        {"ComboBox3", "ComboBox4", "SpinEdit6", "SpinEdit7"},
        {"ComboBox5", "ComboBox6", "SpinEdit8", "SpinEdit9"},
        {"ComboBox7", "ComboBox8", "SpinEdit10", "SpinEdit11"},
    };
    for (int s = 0; s < 3; ++s) {
        if (s == 2 && r % 4 == 1) continue;  // some rounds leave string C out
        choose(strings[s].maker, "Acme");
        choose(strings[s].type, (r + s) % 2 ? "M200" : "M250");
        type(strings[s].strings, "1");
        // Keystroke by keystroke: "1", then "1" + a second digit, or back to one digit.
        type(strings[s].perString, "1");
        type(strings[s].perString, r % 3 == 2 ? "9" : "1" + text(r % 3));
    }
    page("Page6");
    type("SpinEdit12", text(10 + r));
    type("SpinEdit13", text(20 + 2 * r));
    choose("ComboBox13", r % 2 ? "4" : "6");
    choose("ComboBox12", r % 3 ? "Cu" : "Al");
    page("Page7");
    type("Edit2", "Unit " + text(r));
    type("Edit3", "Designer " + text(r % 5));
    // A city change and a count change on a complete design, then a maker change on a
    // string in use, which clears it.
    page("Page3");
    choose("ComboBox2", otherCity);
    page("Page5");
    type("SpinEdit6", "2");
    choose("ComboBox3", "Acme");
    steps.push_back({{"menu", "New Design"}});
    return steps;
}

// Whole rounds up to at least `count` steps.
inline Json longSession(int count) {
    Json steps = Json::array();
    for (int round = 0; static_cast<int>(steps.size()) < count; ++round)
        for (auto& step : sessionRound(round)) steps.push_back(std::move(step));
    return Json{{"steps", std::move(steps)}};
}

}  // namespace juv::testing
