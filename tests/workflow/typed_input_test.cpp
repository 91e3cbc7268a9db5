// Hostile texts in every number input of the five pages: the field's own rule, and
// what the handlers make of a text that reaches them all the same.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <set>

#include "tests/workflow/harness.h"

namespace juv::testing {
namespace {

struct TypedText {
    const char* text;
    bool fieldTakesIt;  // the window's field lets it stand
    bool isInteger;     // converts for the temperature, tilt, azimuth and count handlers
    bool isReal;        // converts for the cable runs, which read the length as a real
};

const TypedText kTexts[] = {
    {"", true, false, false},
    {"-", true, false, false},
    {"+", false, false, false},
    {" 5", false, true, true},
    {"5 ", false, true, true},
    {"1e3", false, false, true},
    {"0x10", false, false, false},
    {"5,5", false, false, false},
    {"\xD9\xA3", false, false, false},  // Arabic-Indic three
    {"99999999999999999999", false, false, true},
    {"-2147483649", false, false, true},
    {"nan", false, false, false},
    {"inf", false, false, false},
};

// A complete design with all three strings and every cable run in use: every number
// input is editable and every handler has something to compute.
// The fixture's JUV-R5K carries a picture that is not one, which would add its message.
Json catalogueWithoutBadPicture() {
    Json catalogue = standardCatalogue();
    for (Json& inverter : catalogue["inverters"]) inverter.erase("pic");
    return catalogue;
}

void completeDesign(Harness& h) {
    h.choose("ComboBox1", "Testland");
    h.choose("ComboBox2", "Alpha");
    // One input of 25 A carries the three strings' 3 x 7 A; the two 12 A inputs of the
    // JUV-R3KTL could not.
    h.choose("ComboBox17", "JUV-R5K");
    for (const auto& s : DesignWorkflow::stringControls()) {
        h.choose(s.makerList, "Acme");
        h.choose(s.typeList, "M250");
        h.type(s.stringsInput, "1");
        h.type(s.perStringInput, "8");
    }
    for (const auto& c : DesignWorkflow::cableControls()) h.type(c.length, "20");
}

// The displays that show the typed text as it stands, and so the only ones a handler
// writes when the text does not convert: the field itself, the temperature copy on the
// result page, a count's wiring line.
std::set<std::string> writtenBeforeConversion(const std::string& field) {
    std::set<std::string> names{field};
    if (field == "SpinEdit3") names.insert("Temp");
    for (const auto& s : DesignWorkflow::stringControls()) {
        if (field == s.stringsInput) names.insert(s.parallelText);
        if (field == s.perStringInput) names.insert(s.seriesText);
    }
    return names;
}

bool isLengthField(const std::string& field) {
    for (const auto& c : DesignWorkflow::cableControls())
        if (field == c.length) return true;
    return false;
}

// Every text and chart bar of the page model, and the caption and menu texts, except the
// displays in `echoes`, which show the typed text as it stands.
void expectNoNanOrInf(const Harness& h, const std::string& where,
                      const std::set<std::string>& echoes = {}) {
    static const std::regex nonNumber("(^|[^A-Za-z])[-+]?(nan|inf)([^A-Za-z]|$)",
                                      std::regex::icase);
    const PageModel& page = h.workflow.page();
    for (const auto& name : page.names()) {
        const Control& c = page.control(name);
        if (echoes.count(name)) continue;
        EXPECT_FALSE(std::regex_search(c.text, nonNumber))
            << where << ": " << name << " " << c.text;
        for (const auto& item : c.items)
            EXPECT_FALSE(std::regex_search(item, nonNumber))
                << where << ": " << name << " " << item;
        for (const double value : c.values)
            EXPECT_TRUE(std::isfinite(value)) << where << ": " << name;
    }
    for (const auto& item : page.menuItems())
        EXPECT_FALSE(std::regex_search(item.text, nonNumber)) << where << ": " << item.caption;
    EXPECT_FALSE(std::regex_search(page.caption(), nonNumber)) << where;
}

// Every member of the two page models is the same, except the texts of `except`.
void expectSameModelBut(const Json& before, const Json& after, const std::set<std::string>& except,
                        const std::string& where) {
    for (const auto& [part, value] : before.items()) {
        if (part != "texts") {
            EXPECT_EQ(after.at(part).dump(), value.dump()) << where << ": " << part;
            continue;
        }
        for (const auto& [name, text] : value.items()) {
            if (except.count(name)) continue;
            EXPECT_EQ(after.at(part).at(name).dump(), text.dump()) << where << ": " << name;
        }
    }
}

std::vector<std::string> numberInputs(const PageModel& page) {
    std::vector<std::string> names;
    for (const auto& name : page.names())
        if (page.control(name).kind == ControlKind::NumberInput) names.push_back(name);
    return names;
}

TEST(TypedInput, EveryNumberInputTakesHostileTextsAsTheFieldAndTheHandlersSay) {
    const std::vector<std::string> fields = numberInputs(Harness().page());
    // Temperatures, tilt and azimuth; six counts; four cable lengths; each string's own tilt
    // and azimuth.
    ASSERT_EQ(fields.size(), 21u);
    for (const std::string& field : fields) {
        Harness h(catalogueWithoutBadPicture());
        completeDesign(h);
        // A string's own plane: the sky model's, once chosen.
        for (const PlaneControls& plane : planeControls()) {
            if (field != plane.tilt && field != plane.azimuth) continue;
            h.menu("Sky model");
            h.choose(plane.choice, "Own plane");
        }
        ASSERT_TRUE(h.messages.entries.empty()) << h.messageTexts()[0];
        const std::string designed = h.text(field);
        for (const TypedText& typed : kTexts) {
            const std::string where = field + " <- \"" + typed.text + "\"";
            // Through the field's rule, as the window and the replay tool type.
            Json before = pageModelJson(h.workflow, h.messages);
            bool refused = false;
            try {
                h.type(field, typed.text);
            } catch (const ScenarioError&) {
                refused = true;
            }
            EXPECT_EQ(refused, !typed.fieldTakesIt) << where;
            if (refused) {
                EXPECT_EQ(dumpJson(pageModelJson(h.workflow, h.messages)), dumpJson(before))
                    << where;
            }
            expectNoNanOrInf(h, where);
            // Straight to the handlers, as code that sets a field's text does.
            h.page().userType(field, designed);
            before = pageModelJson(h.workflow, h.messages);
            h.page().userType(field, typed.text);
            expectNoNanOrInf(h, where + " (handler)", writtenBeforeConversion(field));
            const bool converts = isLengthField(field) ? typed.isReal : typed.isInteger;
            if (!converts) {
                expectSameModelBut(before, pageModelJson(h.workflow, h.messages),
                                   writtenBeforeConversion(field), where + " (handler)");
            }
            EXPECT_EQ(h.text(field), typed.text) << where;
            // The designed text again: the next case starts from the complete design.
            h.page().userType(field, designed);
            h.messages.entries.clear();
        }
    }
}

// The replay tool's JSON holds what the designer typed; bytes that are not UTF-8 come
// out as U+FFFD instead of breaking the output.
TEST(TypedInput, TextThatIsNotUtf8KeepsThePageModelJsonValid) {
    Harness h;
    for (const char* text : {"\xFF\xFE", "caf\xC3", "\xED\xA0\x80", "ok \xC3\xA9"}) {
        h.type("Edit2", text);
        const std::string out = dumpJson(pageModelJson(h.workflow, h.messages));
        EXPECT_NO_THROW(parseJson(out)) << text;
        const std::string shown = parseJson(out)["texts"]["Edit2"].get<std::string>();
        EXPECT_EQ(shown.find('\xFF'), std::string::npos);
        if (std::string(text) != "ok \xC3\xA9") {
            EXPECT_NE(shown.find("\xEF\xBF\xBD"), std::string::npos) << text;
        } else {
            EXPECT_EQ(shown, text);
        }
    }
}

}  // namespace
}  // namespace juv::testing
