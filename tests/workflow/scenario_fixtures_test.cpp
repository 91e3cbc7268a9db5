// Scenario fixtures: a catalogue, a list of user events and the expected page
// model, played through the same player as the replay tool. Each fixture file in
// fixtures/workflow/scenarios is one case.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/workflow/harness.h"
#include "tools/scenario/sizing_json.h"

namespace juv::testing {
namespace {

// Collects the .json file names of the scenarios directory, sorted so the order of the
// parameterised cases does not depend on the directory listing.
std::vector<std::string> scenarioFiles() {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(fixturePath("scenarios")))
        if (entry.path().extension() == ".json") files.push_back(entry.path().filename());
    std::sort(files.begin(), files.end());
    return files;
}

// Every member of `expected` must equal the same member of `actual`.
void expectSubset(const Json& expected, const Json& actual, const std::string& where) {
    // Members of actual that expected does not name are ignored. Nested objects recurse with a
    // dotted path such as texts.Label66, while arrays and scalars must match whole, compared by
    // their dump.
    for (const auto& [key, value] : expected.items()) {
        const auto got = actual.find(key);
        if (got == actual.end())
            ADD_FAILURE() << where << "." << key << " is missing";
        else if (value.is_object())
            expectSubset(value, *got, where + "." + key);
        else
            EXPECT_EQ(got->dump(), value.dump()) << where << "." << key;
    }
}

bool contains(const Json& array, const Json& name) {
    return std::find(array.begin(), array.end(), name) != array.end();
}

// The array at expect[group][state], or an empty one.
Json namesAt(const Json& expect, const char* group, const char* state) {
    // value() with defaults means a missing group or state gives an empty array, so the loops
    // below check nothing for it.
    return expect.value(group, Json::object()).value(state, Json::array());
}

class Scenario : public ::testing::TestWithParam<std::string> {};

TEST_P(Scenario, EndsInTheExpectedPageModel) {
    const Json fixture = parseJson(readFile(fixturePath("scenarios/" + GetParam())));
    Harness h(fixture.contains("catalogue") ? fixture["catalogue"] : standardCatalogue());
    const Json expect = fixture.value("expect", Json::object());
    // A scenario that throws passes only if the fixture expects an error at that same step. The
    // test then ends without checking any page model.
    try {
        h.player.play(fixture);
    } catch (const ScenarioError& e) {
        ASSERT_TRUE(expect.contains("error")) << e.what();
        EXPECT_EQ(e.step(), expect.at("error").at("step").get<int>());
        return;
    }
    ASSERT_FALSE(expect.contains("error")) << "the scenario should have failed";
    const Json model = pageModelJson(h.workflow, h.messages);
    // These parts are checked as subsets, so a fixture lists only the members it cares about; the
    // parts in the next list must equal the model exactly.
    for (const char* part : {"texts", "marks", "pages", "items", "menu", "chart"}) {
        if (expect.contains(part)) expectSubset(expect[part], model[part], part);
    }
    if (expect.contains("sizing")) expectSubset(expect["sizing"], sizingJson(h.workflow), "sizing");
    for (const char* part :
         {"caption", "currentPage", "messages", "siteModel", "economics", "yieldChain", "planes"}) {
        if (expect.contains(part)) {
            EXPECT_EQ(model[part].dump(), expect[part].dump()) << part;
        }
    }
    // For each state, names under includes must be present and names under excludes absent; names
    // in neither list are not checked.
    for (const char* state : {"disabled", "readOnly", "hidden"}) {
        for (const auto& name : namesAt(expect, "includes", state)) {
            EXPECT_TRUE(contains(model[state], name)) << state << " lacks " << name;
        }
        for (const auto& name : namesAt(expect, "excludes", state)) {
            EXPECT_FALSE(contains(model[state], name)) << state << " has " << name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, Scenario, ::testing::ValuesIn(scenarioFiles()),
                         [](const auto& test) {
                             // Drops the five characters of ".json", which scenarioFiles
                             // guarantees, and turns every other non-alphanumeric character into
                             // '_' so the result is a valid test name: "two-strings.json" becomes
                             // two_strings.
                             std::string name = test.param.substr(0, test.param.size() - 5);
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

}  // namespace
}  // namespace juv::testing
