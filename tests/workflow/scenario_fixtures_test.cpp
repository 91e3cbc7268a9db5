// Scenario fixtures: a catalogue, a list of user events and the expected page
// model, played through the same player as the replay tool. Each fixture file in
// fixtures/workflow/scenarios is one case.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/workflow/harness.h"

namespace juv::testing {
namespace {

std::vector<std::string> scenarioFiles() {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(fixturePath("scenarios")))
        if (entry.path().extension() == ".json") files.push_back(entry.path().filename());
    std::sort(files.begin(), files.end());
    return files;
}

// Every member of `expected` must equal the same member of `actual`.
void expectSubset(const Json& expected, const Json& actual, const std::string& where) {
    for (const auto& [key, value] : expected.asObject()) {
        const Json& got = actual[key];
        if (value.isObject())
            expectSubset(value, got, where + "." + key);
        else
            EXPECT_EQ(got.dump(0), value.dump(0)) << where << "." << key;
    }
}

bool contains(const Json& array, const std::string& name) {
    for (const auto& item : array.asArray())
        if (item.asString() == name) return true;
    return false;
}

class Scenario : public ::testing::TestWithParam<std::string> {};

TEST_P(Scenario, EndsInTheExpectedPageModel) {
    const Json fixture = Json::parse(readFile(fixturePath("scenarios/" + GetParam())));
    Harness h(fixture.has("catalogue") ? fixture["catalogue"] : standardCatalogue());
    const Json& expect = fixture["expect"];
    try {
        h.player.play(fixture);
    } catch (const ScenarioError& e) {
        ASSERT_TRUE(expect.has("error")) << e.what();
        EXPECT_EQ(e.step(), static_cast<int>(expect["error"]["step"].asNumber()));
        return;
    }
    ASSERT_FALSE(expect.has("error")) << "the scenario should have failed";
    const Json model = pageModelJson(h.workflow, h.messages);
    for (const char* part : {"texts", "marks", "pages", "items", "menu"}) {
        if (expect.has(part)) expectSubset(expect[part], model[part], part);
    }
    for (const char* part : {"caption", "currentPage", "messages"}) {
        if (expect.has(part)) {
            EXPECT_EQ(model[part].dump(0), expect[part].dump(0)) << part;
        }
    }
    const auto names = [](const Json& list) {
        return list.isArray() ? list.asArray() : Json::Array{};
    };
    for (const char* state : {"disabled", "readOnly", "hidden"}) {
        for (const auto& name : names(expect["includes"][state])) {
            EXPECT_TRUE(contains(model[state], name.asString()))
                << state << " lacks " << name.asString();
        }
        for (const auto& name : names(expect["excludes"][state])) {
            EXPECT_FALSE(contains(model[state], name.asString()))
                << state << " has " << name.asString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, Scenario, ::testing::ValuesIn(scenarioFiles()),
                         [](const auto& info) {
                             std::string name = info.param.substr(0, info.param.size() - 5);
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

}  // namespace
}  // namespace juv::testing
