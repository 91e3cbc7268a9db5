// Design files: a saved design opens to the same page model, a bad file changes
// nothing, a save that cannot write leaves nothing behind, and the document
// knows when the design has unsaved changes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/design_table.h"
#include "tests/workflow/harness.h"
#include "tests/workflow/same_lines.h"
#include "workflow/design_document.h"

namespace juv::testing {
namespace {

namespace fs = std::filesystem;

// A folder of its own for each test, removed afterwards.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "juvd-test-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempFolder() {
        std::error_code ignored;
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(path_, ignored);
    }
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    std::vector<std::string> entries() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(path_)) out.push_back(e.path().filename());
        std::sort(out.begin(), out.end());
        return out;
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The parts of the page model a design file must bring back, one line each
// ("texts.PowerA: ..."), so that a difference names its display.
std::vector<std::string> restoredParts(const Harness& h) {
    const Json model = pageModelJson(h.workflow, h.messages);
    std::vector<std::string> out;
    for (const char* part : {"texts", "marks", "items", "pages"})
        for (const auto& item : model.at(part).items())
            out.push_back(std::string(part) + "." + item.key() + ": " + item.value().dump());
    for (const char* part : {"disabled", "readOnly", "hidden", "economics", "yieldChain", "planes"})
        out.push_back(std::string(part) + ": " + model.at(part).dump());
    return out;
}

// Plays a scenario fixture up to its end (or up to the step that cannot happen).
void playFixture(Harness& h, const Json& fixture) {
    try {
        h.player.play(fixture);
    } catch (const ScenarioError&) {
        // the design stays as the steps before left it
    }
}

Json fixtureCatalogue(const Json& fixture) {
    return fixture.contains("catalogue") ? fixture.at("catalogue") : standardCatalogue();
}

// A run of the program over a catalogue.
struct Session {
    explicit Session(const Json& catalogueRows = standardCatalogue())
        : h(catalogueRows), document(h.document) {}
    Harness h;
    DesignDocument& document;
};

Json siteToResult() { return parseJson(readFile(fixturePath("scenarios/site_to_result.json"))); }
// The same steps in the sky model.
Json skyModelToResult() {
    Json sky = siteToResult();
    sky["steps"].insert(sky["steps"].begin(), Json{{"menu", "Sky model"}});
    return sky;
}

// Displays that keep the history of how a design came about rather than the
// design, where a fixture ends in such a state; all else must match.
const std::map<std::string, std::set<std::string>> kHistory{
    // The help text keeps the advice that the last change of a design temperature gave on
    // the location page; opening the file shows that page's guidance.
    {"design_temperature_rows.json", {"texts.Memo1"}},
    {"design_temperatures_back.json", {"texts.Memo1"}},
    // The check of string A stopped at its refused module row, before the help text and
    // the other strings' wiring texts were written; opening the file writes them.
    {"modules_of_power_zero.json",
     {"texts.Memo1", "texts.StringB_Num", "texts.StringC_Num", "texts.StringsB_Num",
      "texts.StringsC_Num"}},
};

std::vector<std::string> withoutHistory(std::vector<std::string> lines,
                                        const std::string& fixture) {
    const auto it = kHistory.find(fixture);
    if (it != kHistory.end())
        std::erase_if(lines, [&](const std::string& line) {
            return it->second.count(line.substr(0, line.find(": "))) != 0;
        });
    std::sort(lines.begin(), lines.end());
    return lines;
}

TEST(DesignFile, EveryScenarioOpensToTheSamePageModel) {
    TempFolder folder;
    for (const auto& entry : fs::directory_iterator(fixturePath("scenarios"))) {
        if (entry.path().extension() != ".json") continue;
        SCOPED_TRACE(entry.path().filename().string());
        const Json fixture = parseJson(readFile(entry.path()));
        const std::string file = folder.file(entry.path().stem().string() + ".juvd");

        Session saving(fixtureCatalogue(fixture));
        playFixture(saving.h, fixture);
        ASSERT_TRUE(saving.document.save(file));

        Session opening(fixtureCatalogue(fixture));
        const size_t shownBefore = opening.h.messages.entries.size();
        ASSERT_TRUE(opening.document.open(file));
        const std::string name = entry.path().filename();
        expectSameLines(withoutHistory(restoredParts(opening.h), name),
                        withoutHistory(restoredParts(saving.h), name), "opened", "saved");
        EXPECT_FALSE(opening.document.modified());
        // A design of the sky model opens in it, whichever model the program was in.
        EXPECT_EQ(opening.h.workflow.siteModel(), saving.h.workflow.siteModel());
        // Nothing is missing and nothing changed in the catalogue: the only
        // messages are those the entries themselves bring (as when typed).
        for (size_t i = shownBefore; i < opening.h.messages.entries.size(); ++i)
            EXPECT_EQ(opening.h.messages.entries[i].text.find("catalogue"), std::string::npos)
                << opening.h.messages.entries[i].text;
    }
}

TEST(DesignFile, HoldsTheEntriesAndTheKeyDataButNoFigures) {
    TempFolder folder;
    Session s;
    playFixture(s.h, siteToResult());
    s.h.type("Edit2", "Sonnendach \"Planung\" GmbH");
    ASSERT_TRUE(s.document.save(folder.file("plant.juvd")));
    const std::string text = readFile(folder.file("plant.juvd"));
    const auto file = nlohmann::json::parse(text);
    EXPECT_EQ(file["format"], "JUV design");
    EXPECT_EQ(file["version"], 1);
    EXPECT_EQ(file["location"]["country"], "Testland");
    EXPECT_EQ(file["location"]["city"], "Alpha");
    EXPECT_EQ(file["location"]["tilt"], 40);
    EXPECT_EQ(file["inverter"]["model"], "JUV-R3KTL");
    EXPECT_EQ(file["inverter"]["catalogue"]["maxPvPower"], 3.3);
    EXPECT_EQ(file["strings"][0]["moduleType"], "M250");
    EXPECT_EQ(file["strings"][0]["perString"], 10);
    EXPECT_EQ(file["strings"][0]["catalogue"]["power"], 250);
    EXPECT_TRUE(file["strings"][1]["maker"].is_null());
    EXPECT_EQ(file["cables"][3]["crossSection"], "1.5");
    EXPECT_EQ(file["project"]["designUnit"], "Sonnendach \"Planung\" GmbH");
    EXPECT_EQ(file["page"], "Page7");
    // Figures that the design shows are not stored: they come from the entries.
    for (const char* figure : {"732.46", "1704.3", "401.58", "132.00"})
        EXPECT_EQ(text.find(figure), std::string::npos) << figure;
}

TEST(DesignFile, ACatalogueRowChangedSinceSavingIsNamedInOneMessage) {
    TempFolder folder;
    const std::string file = folder.file("plant.juvd");
    Session saving;
    playFixture(saving.h, siteToResult());
    ASSERT_TRUE(saving.document.save(file));

    Session opening;
    for (auto& row : opening.h.catalogue.modules)
        if (row["strings_type"] == "M250") {
            row["power"] = "260";
            row["kailu_V"] = "37";
            row["kailu_kx"] = "-0.5";
            row["mpp_mx"] = "-100";
        }
    for (auto& row : opening.h.catalogue.inverters)
        if (row["inverter_type"] == "JUV-R3KTL") row["max_v"] = "550";
    opening.h.catalogue.sites[0]["latitude"] = "-40";
    opening.h.catalogue.sites[0]["jun"] = "50";
    opening.h.messages.entries.clear();
    ASSERT_TRUE(opening.document.open(file));
    const auto shown = opening.h.messageTexts();
    ASSERT_EQ(shown.size(), 1u) << ::testing::PrintToString(shown);
    EXPECT_EQ(shown[0],
              "The catalogue data of Testland Alpha, Acme M250, JUV-R3KTL have changed since the "
              "design was saved: Testland Alpha: Latitude [Degree] 40 → -40, Radiation Jun 100 → "
              "50; Acme M250: Peak power[W] 250 → 260, Open circuit voltage[V] 36 → 37, Temp. "
              "coefficient of open circuit voltage[%/°C] -0.33 → -0.5, Temp. coefficient of MPP "
              "voltage[%/°C] -118.8 → -100; JUV-R3KTL: Max. DC Voltage [V] 600 → 550");
    // The design is checked with the catalogue as it is now.
    EXPECT_EQ(opening.h.text("PowerA"), "2600");
}

// The site-to-result design with a second string of the same module, as saved.
std::string savedTwoStringDesign(const TempFolder& folder) {
    const std::string file = folder.file("plant.juvd");
    Session saving;
    playFixture(saving.h, siteToResult());
    saving.h.select("Page5");
    saving.h.choose("ComboBox5", "Acme");
    saving.h.choose("ComboBox6", "M250");
    saving.h.type("SpinEdit8", "1");
    saving.h.type("SpinEdit9", "12");
    EXPECT_TRUE(saving.document.save(file));
    return file;
}

// A part of the design the catalogue no longer holds keeps what the design named: shown
// by name, without catalogue data, checked against nothing, "Result" closed; each name
// once in one message that says what was kept; and a save writes the design as it was,
// so that on the full catalogue it opens as it was saved.
TEST(DesignFile, PartsTheCatalogueNoLongerHoldsAreKeptByName) {
    TempFolder folder;
    const std::string file = savedTwoStringDesign(folder);
    const DesignFileReading original = readDesignFile(file);
    ASSERT_EQ(original.problem, DesignFileProblem::None);
    const std::string kept =
        " The tilt 40 and the azimuth 0 were kept; the site's climate data "
        "and the energy yield were not.";
    const std::string counts =
        " The counts of string A were kept (1 × 10); the string is not "
        "checked. The counts of string B were kept (1 × 12); the string "
        "is not checked.";
    const auto lacks = [](const std::string& names) {
        return "The catalogue no longer holds " + names +
               "; the design keeps the names, without their catalogue data.";
    };
    const auto without = [](const char* table, const char* column, const char* value) {
        return [=](Harness& h) {
            auto& rows = std::string(table) == "sites"     ? h.catalogue.sites
                         : std::string(table) == "modules" ? h.catalogue.modules
                                                           : h.catalogue.inverters;
            std::erase_if(rows, [&](auto& row) { return row[column] == value; });
        };
    };
    struct Case {
        const char* name;
        std::function<void(Harness&)> edit;  // of the catalogue
        std::function<void(nlohmann::json&)> file = nullptr;
        std::string message;
        std::map<std::string, std::string> shown;
    };
    const Case cases[] = {
        {"inverter without a row",
         without("inverters", "inverter_type", "JUV-R3KTL"),
         nullptr,
         lacks("JUV-R3KTL"),
         {{"ComboBox17", "JUV-R3KTL"}, {"Label113", ""}, {"Power_Year", ""}, {"PowerA", "2500"}}},
        {"inverter of an unknown name",
         [](Harness&) {},
         [](nlohmann::json& j) { j["inverter"]["model"] = "JUV-XXX"; },
         lacks("JUV-XXX"),
         {{"ComboBox17", "JUV-XXX"}, {"Label113", ""}, {"Power_Year", ""}}},
        {"city",
         without("sites", "city", "Alpha"),
         nullptr,
         lacks("Testland Alpha") + kept,
         {{"ComboBox1", "Testland"},
          {"ComboBox2", "Alpha"},
          {"SpinEdit4", "40"},
          {"SpinEdit5", "0"},
          {"Energy", ""},
          {"Power_Year", ""},
          {"Label113", "3.3"}}},
        {"country",
         without("sites", "country", "Testland"),
         nullptr,
         lacks("Testland Alpha") + kept,
         {{"ComboBox1", "Testland"}, {"ComboBox2", "Alpha"}, {"SpinEdit4", "40"}}},
        {"module",
         without("modules", "strings_type", "M250"),
         nullptr,
         lacks("Acme M250") + counts,
         {{"ComboBox3", "Acme"},
          {"ComboBox4", "M250"},
          {"SpinEdit6", "1"},
          {"SpinEdit7", "10"},
          {"SpinEdit9", "12"},
          {"PowerA", ""},
          {"SumNum", ""},
          {"Label60", "String-A:\r\r        Not select."}}},
        {"maker",
         without("modules", "product_name", "Acme"),
         nullptr,
         lacks("Acme M250") + counts,
         {{"ComboBox3", "Acme"}, {"ComboBox4", "M250"}, {"SpinEdit7", "10"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string given = file;
        if (c.file) {
            auto j = nlohmann::json::parse(readFile(file));
            c.file(j);
            given = folder.file("given.juvd");
            writeText(given, j.dump(1));
        }
        const DesignFileReading wanted = readDesignFile(given);
        Session opening;
        c.edit(opening.h);
        opening.h.messages.entries.clear();
        ASSERT_TRUE(opening.document.open(given));
        EXPECT_EQ(opening.h.messageTexts(), std::vector<std::string>{c.message});
        for (const auto& [name, text] : c.shown) EXPECT_EQ(opening.h.text(name), text) << name;
        EXPECT_FALSE(opening.h.page().control("Page7").enabled);
        EXPECT_FALSE(opening.document.modified());

        // Saved again, nothing of the design is lost: not an entry, not its key data.
        const std::string again = folder.file("again.juvd");
        ASSERT_TRUE(opening.document.save(again));
        const DesignFileReading reread = readDesignFile(again);
        ASSERT_EQ(reread.problem, DesignFileProblem::None);
        EXPECT_TRUE(sameEntries(reread.design, wanted.design));
        EXPECT_EQ(reread.design.inverterData, wanted.design.inverterData);
        EXPECT_EQ(reread.design.siteData, wanted.design.siteData);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(reread.design.strings[i].module, original.design.strings[i].module);
    }
}

// The module's string keeps its counts only until the designer chooses a module again:
// then it is an ordinary string.
TEST(DesignFile, AKeptStringBecomesAnOrdinaryOneWhenAModuleIsChosen) {
    TempFolder folder;
    const std::string file = savedTwoStringDesign(folder);
    Session opening;
    std::erase_if(opening.h.catalogue.modules,
                  [](auto& row) { return row["strings_type"] == "M250"; });
    ASSERT_TRUE(opening.document.open(file));
    EXPECT_TRUE(opening.h.page().control("SpinEdit7").readOnly);
    opening.h.choose("ComboBox4", "M200");
    EXPECT_EQ(opening.h.text("SpinEdit7"), "10");
    opening.h.type("SpinEdit6", "1");
    EXPECT_NE(opening.h.text("PowerA"), "");
    EXPECT_EQ(opening.h.text("SumNum"), "10");
}

// The key data come from the design in memory: a save asks the catalogue nothing, and
// writes them while the catalogue cannot be reached.
TEST(DesignFile, ASaveNeverAsksTheCatalogue) {
    TempFolder folder;
    Session s;
    playFixture(s.h, siteToResult());
    s.h.catalogue.unreachable = true;
    s.h.catalogue.calls.clear();
    s.h.messages.entries.clear();
    ASSERT_TRUE(s.document.save(folder.file("plant.juvd")));
    EXPECT_TRUE(s.h.catalogue.calls.empty()) << ::testing::PrintToString(s.h.catalogue.calls);
    EXPECT_TRUE(s.h.messages.entries.empty());
    const auto j = nlohmann::json::parse(readFile(folder.file("plant.juvd")));
    EXPECT_EQ(j["strings"][0]["catalogue"]["power"], 250);
    EXPECT_EQ(j["strings"][0]["catalogue"]["openCircuitCoefficient"], -0.33);
    EXPECT_EQ(j["strings"][0]["catalogue"]["mppVoltageCoefficient"], -118.8);
    EXPECT_EQ(j["inverter"]["catalogue"]["maxDcVoltage"], 600);
    EXPECT_EQ(j["location"]["catalogue"]["latitude"], 40);
    EXPECT_EQ(j["location"]["catalogue"]["height"], 0);
    EXPECT_EQ(j["location"]["catalogue"]["monthly"], nlohmann::json(std::vector<int>(12, 100)));
}

// A file of before the site's key data and the coefficients opens as before: nothing
// to compare, no message.
TEST(DesignFile, AFileWithoutTheNewerKeyDataOpensWithoutAMessage) {
    TempFolder folder;
    Session saving;
    playFixture(saving.h, siteToResult());
    ASSERT_TRUE(saving.document.save(folder.file("new.juvd")));
    auto j = nlohmann::json::parse(readFile(folder.file("new.juvd")));
    j["location"].erase("catalogue");
    j["strings"][0]["catalogue"].erase("openCircuitCoefficient");
    j["strings"][0]["catalogue"].erase("mppVoltageCoefficient");
    writeText(folder.file("old.juvd"), j.dump(2));

    Session opening;
    for (auto& row : opening.h.catalogue.modules)
        if (row["strings_type"] == "M250") row["kailu_kx"] = "-0.5";
    opening.h.catalogue.sites[0]["latitude"] = "-40";
    opening.h.messages.entries.clear();
    ASSERT_TRUE(opening.document.open(folder.file("old.juvd")));
    EXPECT_TRUE(opening.h.messageTexts().empty())
        << ::testing::PrintToString(opening.h.messageTexts());
    EXPECT_TRUE(sameEntries(opening.document.entries(), saving.document.entries()));
}

// Each string's inverter input is kept; a file written before strings had one opens with the
// inputs a new design starts with (A and C on input 1, B on input 2).
TEST(DesignFile, TheInverterInputsRoundTripAndAnEarlierFileOpensWithTheStartInputs) {
    TempFolder folder;
    Session saving;
    playFixture(saving.h, parseJson(readFile(fixturePath("scenarios/input_moved_to_second.json"))));
    ASSERT_TRUE(saving.document.save(folder.file("inputs.juvd")));
    auto j = nlohmann::json::parse(readFile(folder.file("inputs.juvd")));
    EXPECT_EQ(j["strings"][2]["input"], 2);

    Session reopened;
    ASSERT_TRUE(reopened.document.open(folder.file("inputs.juvd")));
    EXPECT_EQ(reopened.h.text("InputC"), "2");
    EXPECT_EQ(reopened.h.text("InputCurrent1"), "7");
    EXPECT_EQ(reopened.h.text("InputCurrent2"), "7");

    for (auto& string : j["strings"]) string.erase("input");
    writeText(folder.file("earlier.juvd"), j.dump(2));
    Session earlier;
    ASSERT_TRUE(earlier.document.open(folder.file("earlier.juvd")));
    EXPECT_EQ(earlier.h.text("InputA"), "1");
    EXPECT_EQ(earlier.h.text("InputB"), "2");
    EXPECT_EQ(earlier.h.text("InputC"), "1");
    EXPECT_EQ(earlier.h.text("InputCurrent1"), "14");  // A and C together: 2 x 7 A
    EXPECT_EQ(earlier.h.page().control("MarkInput1").mark, cmDanger);
}

// What the plant costs and earns goes with the design; a file of before the economics opens
// with the start values, whatever the design open before held.
TEST(DesignFile, TheEconomicsRoundTripAndAnEarlierFileOpensWithTheStartValues) {
    TempFolder folder;
    Session saving;
    playFixture(saving.h, siteToResult());
    for (const auto& [name, text] : {std::pair{"Currency", "元"},
                                     {"Investment", "2500.5"},
                                     {"PriceIncrease", "-1.25"},
                                     {"Lifetime", "25"}})
        saving.h.type(name, text);
    ASSERT_TRUE(saving.document.save(folder.file("new.juvd")));
    auto j = nlohmann::json::parse(readFile(folder.file("new.juvd")));
    EXPECT_EQ(j["economics"].dump(),
              R"({"Co2Factor":0.4,"Currency":"元","Degradation":0.5,"DiscountRate":3.0,)"
              R"("ElectricityPrice":0.3,"FeedInTariff":0.08,"Investment":2500.5,"Lifetime":25,)"
              R"("OperatingCost":1.5,"PriceIncrease":-1.25,"SelfConsumption":30.0})");

    Session opening;
    ASSERT_TRUE(opening.document.open(folder.file("new.juvd")));
    EXPECT_TRUE(opening.h.workflow.design().Economics == saving.h.workflow.design().Economics);
    EXPECT_EQ(economicsJson(opening.h.workflow).dump(), economicsJson(saving.h.workflow).dump());
    EXPECT_FALSE(economicsJson(opening.h.workflow).is_null());

    j.erase("economics");
    writeText(folder.file("old.juvd"), j.dump(2));
    ASSERT_TRUE(opening.document.open(folder.file("old.juvd")));
    EXPECT_TRUE(opening.h.workflow.design().Economics == TEconomics{});
    EXPECT_TRUE(economicsJson(opening.h.workflow).is_null());
    EXPECT_FALSE(opening.document.modified());
    opening.h.type("SelfConsumption", "31");
    EXPECT_TRUE(opening.document.modified()) << "an economics input is an entry";
}

// The losses dialog goes with the design, and the sky model's yield comes back with it; a file
// of before the dialog opens with the start values.
TEST(DesignFile, TheLossesRoundTripAndAnEarlierFileOpensWithTheStartValues) {
    TempFolder folder;
    Session saving;
    playFixture(saving.h, skyModelToResult());
    saving.h.choose(kMountingInput, "Roof-integrated");
    saving.h.type("LossSoiling", "4.5");
    saving.h.type("LossAvailability", "0");
    ASSERT_TRUE(saving.h.workflow.lossChain());
    ASSERT_TRUE(saving.document.save(folder.file("losses.juvd")));
    auto j = nlohmann::json::parse(readFile(folder.file("losses.juvd")));
    EXPECT_EQ(j["losses"].dump(),
              R"({"LossAge":0.0,"LossAvailability":0.0,"LossConnections":0.5,"LossLid":1.5,)"
              R"("LossMismatch":2.0,"LossNameplate":1.0,"LossShading":0.0,"LossSnow":0.0,)"
              R"("LossSoiling":4.5,"Mounting":"Roof-integrated"})");

    Session opening;
    ASSERT_TRUE(opening.document.open(folder.file("losses.juvd")));
    EXPECT_TRUE(opening.h.workflow.design().Losses == saving.h.workflow.design().Losses);
    EXPECT_EQ(opening.h.text("Power_Year"), saving.h.text("Power_Year"));
    EXPECT_EQ(yieldChainJson(opening.h.workflow).dump(), yieldChainJson(saving.h.workflow).dump());
    EXPECT_FALSE(opening.document.modified());

    j.erase("losses");
    writeText(folder.file("old.juvd"), j.dump(2));
    ASSERT_TRUE(opening.document.open(folder.file("old.juvd")));
    EXPECT_TRUE(opening.h.workflow.design().Losses == TLossSettings{});
    opening.h.type("LossShading", "1");
    EXPECT_TRUE(opening.document.modified()) << "a loss input is an entry";
}

// Each string's plane goes with the design, also from the classic model, which hides the
// choices; a file of before the planes opens with every string on the site plane.
TEST(DesignFile, ThePlanesRoundTripAndAnEarlierFileOpensOnTheSitePlane) {
    TempFolder folder;
    Session saving;
    playFixture(saving.h, skyModelToResult());
    saving.h.select("Page5");
    saving.h.choose("PlaneA", "Own plane");
    saving.h.type("TiltA", "15");
    saving.h.type("AzimuthA", "-90");
    saving.h.select("Page7");
    ASSERT_TRUE(saving.h.workflow.lossChain());
    ASSERT_TRUE(saving.document.save(folder.file("planes.juvd")));
    auto j = nlohmann::json::parse(readFile(folder.file("planes.juvd")));
    EXPECT_EQ(j["strings"][0]["plane"], "own");
    EXPECT_EQ(j["strings"][0]["tilt"], 15);
    EXPECT_EQ(j["strings"][0]["azimuth"], -90);
    EXPECT_EQ(j["strings"][1]["plane"], "site");
    EXPECT_FALSE(j["strings"][1].contains("tilt"));

    Session opening;
    ASSERT_TRUE(opening.document.open(folder.file("planes.juvd")));
    EXPECT_TRUE(opening.h.workflow.design().Planes == saving.h.workflow.design().Planes);
    EXPECT_EQ(planesJson(opening.h.workflow).dump(), planesJson(saving.h.workflow).dump());
    EXPECT_EQ(opening.h.text("Power_Year"), saving.h.text("Power_Year"));
    EXPECT_FALSE(opening.document.modified());

    // Opened and saved in the classic model, the plane is kept for the sky model.
    j["location"]["siteModel"] = "classic";
    writeText(folder.file("classic.juvd"), j.dump(2));
    Session classic;
    ASSERT_TRUE(classic.document.open(folder.file("classic.juvd")));
    EXPECT_FALSE(classic.h.page().control("PlaneA").visible);
    EXPECT_EQ(classic.h.workflow.design().Planes[0], (TStringPlane{true, 15, -90}));
    ASSERT_TRUE(classic.document.save(folder.file("classic.juvd")));
    const auto kept = nlohmann::json::parse(readFile(folder.file("classic.juvd")));
    EXPECT_EQ(kept["strings"][0].dump(), j["strings"][0].dump());
    classic.h.menu("Sky model");
    EXPECT_TRUE(classic.h.page().control("TiltA").visible);
    EXPECT_EQ(classic.h.text("TiltA"), "15");

    for (auto& s : j["strings"]) {
        s.erase("plane");
        s.erase("tilt");
        s.erase("azimuth");
    }
    j["location"]["siteModel"] = "sky";
    writeText(folder.file("old.juvd"), j.dump(2));
    ASSERT_TRUE(opening.document.open(folder.file("old.juvd")));
    EXPECT_TRUE(opening.h.workflow.design().Planes == (std::array<TStringPlane, 3>{}));
    EXPECT_EQ(opening.h.text("PlaneA"), "Site plane");
    EXPECT_FALSE(opening.h.page().control("TiltA").visible);
    opening.h.select("Page5");
    opening.h.choose("PlaneB", "Own plane");
    EXPECT_TRUE(opening.document.modified()) << "a plane is an entry";
}

// Each bad file: one message naming the file and the problem, and the design
// that was open stays exactly as it was, with its file and its unsaved mark.
TEST(DesignFile, BadFilesChangeNothing) {
    TempFolder folder;
    Session good;
    playFixture(good.h, siteToResult());
    ASSERT_TRUE(good.document.save(folder.file("good.juvd")));
    const std::string valid = readFile(folder.file("good.juvd"));
    const auto edited = [&](const std::function<void(nlohmann::json&)>& edit) {
        auto j = nlohmann::json::parse(valid);
        edit(j);
        return j.dump(1);
    };
    std::string garbage(10 * 1024 * 1024, '\0');
    for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>((i * 7919) % 251);

    struct Case {
        const char* name;
        std::string content;
        const char* problem;
    };
    const Case cases[] = {
        {"empty", "", "the file is empty."},
        {"blanks", " \n\t ", "the file is empty."},
        {"not JSON", "country=Testland\n", "it is not a design file."},
        {"truncated", valid.substr(0, valid.size() / 2), "the file is incomplete."},
        {"another shape", R"({"steps": [{"page": "Page4"}]})", "it is not a design file."},
        {"an array", "[1, 2, 3]", "it is not a design file."},
        {"other format name", edited([](auto& j) { j["format"] = "JUV scenario"; }),
         "it is not a design file."},
        {"newer version", edited([](auto& j) { j["version"] = 2; }),
         "it was saved by a newer version of the program."},
        {"version as text", edited([](auto& j) { j["version"] = "1"; }),
         "the entry version holds a value no design can have."},
        {"count as text", edited([](auto& j) { j["strings"][0]["perString"] = "10"; }),
         "the entry strings[0].perString holds a value no design can have."},
        {"count as fraction", edited([](auto& j) { j["strings"][0]["parallel"] = 1.5; }),
         "the entry strings[0].parallel holds a value no design can have."},
        {"country as number", edited([](auto& j) { j["location"]["country"] = 5; }),
         "the entry location.country holds a value no design can have."},
        {"location as array", edited([](auto& j) { j["location"] = nlohmann::json::array(); }),
         "the entry location holds a value no design can have."},
        {"count out of range", edited([](auto& j) { j["strings"][0]["perString"] = 1000; }),
         "the entry strings[0].perString holds a value no design can have."},
        {"tilt out of range", edited([](auto& j) { j["location"]["tilt"] = 90; }),
         "the entry location.tilt holds a value no design can have."},
        {"unknown cross-section", edited([](auto& j) { j["cables"][3]["crossSection"] = "7"; }),
         "the entry cables[3].crossSection holds a value no design can have."},
        {"unknown material", edited([](auto& j) { j["cables"][0]["material"] = "Fe"; }),
         "the entry cables[0].material holds a value no design can have."},
        {"a fourth string", edited([](auto& j) { j["strings"].push_back(j["strings"][0]); }),
         "the entry strings holds a value no design can have."},
        {"key data as text", edited([](auto& j) { j["strings"][0]["catalogue"]["power"] = "250"; }),
         "the entry strings[0].catalogue.power holds a value no design can have."},
        {"key data out of range",
         [&] {
             std::string t = valid;
             const auto at = t.find("\"power\": 250");
             return t.replace(at, 12, "\"power\": 1e999");
         }(),
         "it is not a design file."},
        {"unknown site model", edited([](auto& j) { j["location"]["siteModel"] = "moon"; }),
         "the entry location.siteModel holds a value no design can have."},
        // -135 faces north-east: only the sky model's azimuth input goes that far.
        {"azimuth beyond the classic range", edited([](auto& j) {
             j["location"]["siteModel"] = "classic";
             j["location"]["azimuth"] = -135;
         }),
         "the entry location.azimuth holds a value no design can have."},
        {"unknown page", edited([](auto& j) { j["page"] = "Page9"; }),
         "the entry page holds a value no design can have."},
        {"lifetime beyond its range", edited([](auto& j) { j["economics"]["Lifetime"] = 41; }),
         "the entry economics.Lifetime holds a value no design can have."},
        {"price increase as text", edited([](auto& j) { j["economics"]["PriceIncrease"] = "2"; }),
         "the entry economics.PriceIncrease holds a value no design can have."},
        {"currency of nine characters",
         edited([](auto& j) { j["economics"]["Currency"] = "Euro-Cent"; }),
         "the entry economics.Currency holds a value no design can have."},
        {"soiling beyond its range", edited([](auto& j) { j["losses"]["LossSoiling"] = 100.5; }),
         "the entry losses.LossSoiling holds a value no design can have."},
        {"unknown mounting", edited([](auto& j) { j["losses"]["Mounting"] = "On a pole"; }),
         "the entry losses.Mounting holds a value no design can have."},
        {"unknown plane", edited([](auto& j) { j["strings"][1]["plane"] = "roof"; }),
         "the entry strings[1].plane holds a value no design can have."},
        {"plane tilt beyond its range", edited([](auto& j) {
             j["strings"][0]["plane"] = "own";
             j["strings"][0]["tilt"] = 91;
         }),
         "the entry strings[0].tilt holds a value no design can have."},
        {"plane azimuth beyond its range", edited([](auto& j) {
             j["strings"][2]["plane"] = "own";
             j["strings"][2]["azimuth"] = -181;
         }),
         "the entry strings[2].azimuth holds a value no design can have."},
        {"name with quotes and newlines",
         edited([](auto& j) { j["location"]["country"] = "Test\"land\"\nAlpha"; }),
         "the entry location.country holds a value no design can have."},
        {"10 MB of garbage", garbage, "the file is far too large for a design."},
        {"deep nesting", std::string(100000, '[') + std::string(100000, ']'),
         "it is not a design file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        playFixture(s.h, siteToResult());
        ASSERT_TRUE(s.document.save(folder.file("open.juvd")));
        s.h.type("Edit3", "A. Designer");  // an unsaved change that must survive
        const std::string before = pageModelJson(s.h.workflow, s.h.messages).dump(1);
        const std::string bad = folder.file("bad.juvd");
        writeText(bad, c.content);
        s.h.messages.entries.clear();

        EXPECT_FALSE(s.document.open(bad));
        ASSERT_EQ(s.h.messages.entries.size(), 1u);
        EXPECT_EQ(s.h.messages.entries[0].text,
                  "The design file " + bad + " cannot be opened: " + c.problem);
        s.h.messages.entries.clear();
        EXPECT_EQ(pageModelJson(s.h.workflow, s.h.messages).dump(1), before);
        EXPECT_EQ(s.document.path(), folder.file("open.juvd"));
        EXPECT_TRUE(s.document.modified());
    }
}

TEST(DesignFile, AFileThatCannotBeReadIsNamed) {
    TempFolder folder;
    Session s;
    for (const std::string& path :
         {folder.file("absent.juvd"), folder.path().string(), std::string("/dev/zero")}) {
        s.h.messages.entries.clear();
        EXPECT_FALSE(s.document.open(path));
        EXPECT_EQ(s.h.messageTexts(),
                  std::vector<std::string>{"The design file " + path +
                                           " cannot be opened: the file cannot be read."});
    }
}

// A save that cannot write says so, leaves no temporary file and keeps the
// design marked unsaved under its old file. (Tests may run as root, which
// writes into read-only folders; the other rows fail for root too.)
TEST(DesignFile, ASaveThatCannotWriteLeavesNothingBehind) {
    TempFolder folder;
    writeText(folder.file("plain-file"), "x");
    fs::create_directory(folder.file("a-folder"));
    fs::create_directory(folder.file("read-only"));
    fs::permissions(folder.file("read-only"), fs::perms::owner_read | fs::perms::owner_exec);

    struct Case {
        std::string target;
        const char* why;
        bool needsNonRoot;
    };
    const Case cases[] = {
        {folder.file("missing/plant.juvd"), "the folder does not exist.", false},
        {folder.file("plain-file/plant.juvd"), "the folder does not exist.", false},
        {folder.file("a-folder"), "a folder has that name.", false},
        {folder.file("read-only/plant.juvd"), "the folder cannot be written.", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        if (c.needsNonRoot && geteuid() == 0) continue;
        Session s;
        playFixture(s.h, siteToResult());
        ASSERT_TRUE(s.document.save(folder.file("first.juvd")));
        s.h.type("SpinEdit7", "9");
        const auto before = folder.entries();
        s.h.messages.entries.clear();

        EXPECT_FALSE(s.document.save(c.target));
        EXPECT_EQ(s.h.messageTexts(), std::vector<std::string>{"The design could not be saved to " +
                                                               c.target + ": " + c.why});
        EXPECT_EQ(folder.entries(), before);
        EXPECT_TRUE(fs::is_empty(folder.file("a-folder")));
        EXPECT_TRUE(fs::is_empty(folder.file("read-only")));
        EXPECT_TRUE(s.document.modified());
        EXPECT_EQ(s.document.path(), folder.file("first.juvd"));
    }
}

TEST(DesignFile, SavingOverAFileReplacesItWhole) {
    TempFolder folder;
    const std::string file = folder.file("plant.juvd");
    writeText(file, std::string(100000, 'x'));  // longer than any design
    Session s;
    playFixture(s.h, siteToResult());
    ASSERT_TRUE(s.document.save(file));
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"plant.juvd"});
    EXPECT_EQ(nlohmann::json::parse(readFile(file))["strings"][0]["parallel"], 1);
}

// A save replaces the file the designer means, as it was: through a symbolic link to
// its target, never over a read-only file, and with the old file's owner, group and mode.
TEST(DesignFile, ASaveKeepsTheFileItReplacesAsItWas) {
    TempFolder folder;
    Session s;
    playFixture(s.h, siteToResult());
    const auto parallelIn = [](const std::string& path) {
        return nlohmann::json::parse(readFile(path))["strings"][0]["parallel"];
    };

    // Through two links, one of them relative, to the file in another folder.
    fs::create_directory(folder.file("shared"));
    writeText(folder.file("shared/plant.juvd"), "old");
    fs::create_symlink("shared/plant.juvd", folder.file("middle.juvd"));
    fs::create_symlink(folder.file("middle.juvd"), folder.file("link.juvd"));
    ASSERT_TRUE(s.document.save(folder.file("link.juvd")));
    EXPECT_TRUE(fs::is_symlink(folder.file("link.juvd")));
    EXPECT_TRUE(fs::is_symlink(folder.file("middle.juvd")));
    EXPECT_EQ(parallelIn(folder.file("shared/plant.juvd")), 1);
    EXPECT_EQ(fs::directory_iterator(folder.file("shared"))->path().filename(), "plant.juvd");

    // A file nobody may write, in a folder that may be written; root included.
    const std::string locked = folder.file("locked.juvd");
    writeText(locked, "old");
    fs::permissions(locked, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    s.h.messages.entries.clear();
    EXPECT_FALSE(s.document.save(locked));
    EXPECT_EQ(s.h.messageTexts(), std::vector<std::string>{"The file is read-only: " + locked});
    EXPECT_EQ(readFile(locked), "old");

    // Mode, and (where this user may give files away) owner and group.
    const std::string owned = folder.file("owned.juvd");
    writeText(owned, "old");
    ASSERT_EQ(chmod(owned.c_str(), 0640), 0);
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(chown(owned.c_str(), 4321, 8765), 0);
    }
    struct stat before {};
    ASSERT_EQ(stat(owned.c_str(), &before), 0);
    ASSERT_TRUE(s.document.save(owned));
    struct stat after {};
    ASSERT_EQ(stat(owned.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino);  // replaced, not written in place
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(parallelIn(owned), 1);
}

// Another program writes the design's file while it is open: noticed by its size, its
// time or, when both stay, its content; a save or an open here takes the new state.
TEST(DesignFile, TheDocumentNoticesItsFileChangedOnDisk) {
    TempFolder folder;
    const std::string file = folder.file("plant.juvd");
    Session s;
    playFixture(s.h, siteToResult());
    EXPECT_FALSE(s.document.changedOnDisk());  // untitled
    ASSERT_TRUE(s.document.save(file));
    EXPECT_FALSE(s.document.changedOnDisk());

    const std::string mine = readFile(file);
    struct stat saved {};
    ASSERT_EQ(stat(file.c_str(), &saved), 0);
    // Same size, same time, one byte different.
    std::string theirs = mine;
    theirs[theirs.find("Page7")] = 'p';
    writeText(file, theirs);
    const timespec times[2] = {saved.st_atim, saved.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    EXPECT_TRUE(s.document.changedOnDisk());
    writeText(file, mine);
    ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    EXPECT_FALSE(s.document.changedOnDisk());
    writeText(file, mine + " ");
    EXPECT_TRUE(s.document.changedOnDisk());

    ASSERT_TRUE(s.document.save(file));
    EXPECT_FALSE(s.document.changedOnDisk());
    writeText(file, mine);
    ASSERT_TRUE(s.document.open(file));
    EXPECT_FALSE(s.document.changedOnDisk());
    fs::remove(file);
    EXPECT_FALSE(s.document.changedOnDisk());  // nothing there to lose
}

// The replay tool asks no one: its save step overwrites and says so.
TEST(DesignFile, TheReplaySaveStepOverwritesAChangedFileAndSaysSo) {
    TempFolder folder;
    const std::string file = folder.file("plant.juvd");
    Session s;
    playFixture(s.h, siteToResult());
    s.h.step({{"save", file}});
    writeText(file, "another designer's design");
    s.h.type("Edit3", "A. Designer");
    s.h.messages.entries.clear();
    s.h.step({{"save", file}});
    EXPECT_EQ(s.h.messageTexts(),
              std::vector<std::string>{"The file was changed since you opened it."});
    EXPECT_EQ(nlohmann::json::parse(readFile(file))["project"]["designer"], "A. Designer");
    s.h.messages.entries.clear();
    s.h.step({{"save", file}});
    EXPECT_TRUE(s.h.messages.entries.empty());
}

// Temporary files of saves that were killed go with a later save into their folder once
// they are a minute old; a save in progress (a newer one) and other files stay.
TEST(DesignFile, ASaveRemovesStaleTemporaryFilesOfTheProgram) {
    TempFolder folder;
    const auto make = [&](const std::string& name, int secondsOld) {
        writeText(folder.file(name), "partial");
        const auto when = fs::file_time_type::clock::now() - std::chrono::seconds(secondsOld);
        fs::last_write_time(folder.file(name), when);
    };
    make(".plant.juvd.juv-save-a1B2c3", 120);   // this version's
    make(".roof.juvd.Xy12Ab", 3600);            // an earlier version's
    make(".notes.txt.juv-save-Qw3rTy", 120);    // any file this program wrote
    make(".plant.juvd.juv-save-n0W0k1", 5);     // a save in progress
    make(".notes.txt.Ab12Cd", 3600);            // another program's
    make(".plant.juvd.juv-save-toolong", 120);  // not of mkstemp
    make(".hidden", 3600);
    make("plant.juvd.Xy12Ab", 3600);  // not hidden
    fs::create_directory(folder.file(".dir.juvd.Zz99Zz"));
    fs::last_write_time(folder.file(".dir.juvd.Zz99Zz"),
                        fs::file_time_type::clock::now() - std::chrono::hours(1));

    Session s;
    playFixture(s.h, siteToResult());
    ASSERT_TRUE(s.document.save(folder.file("plant.juvd")));
    EXPECT_EQ(folder.entries(),
              (std::vector<std::string>{
                  ".dir.juvd.Zz99Zz", ".hidden", ".notes.txt.Ab12Cd", ".plant.juvd.juv-save-n0W0k1",
                  ".plant.juvd.juv-save-toolong", "plant.juvd", "plant.juvd.Xy12Ab"}));
}

TEST(DesignFile, TheDocumentKnowsItsFileAndItsUnsavedChanges) {
    TempFolder folder;
    Session s;
    EXPECT_FALSE(s.document.modified());
    EXPECT_EQ(s.document.windowCaption(), "Inverter Selection Software of JUV V1.2.0 - Untitled");

    s.h.choose("ComboBox1", "Testland");
    EXPECT_TRUE(s.document.modified());
    EXPECT_EQ(s.document.windowCaption(), "Inverter Selection Software of JUV V1.2.0 - Untitled *");

    ASSERT_TRUE(s.document.save(folder.file("berlin-roof.juvd")));
    EXPECT_FALSE(s.document.modified());
    EXPECT_EQ(s.document.windowCaption(),
              "Inverter Selection Software of JUV V1.2.0 - berlin-roof.juvd");

    // Selecting a page changes no entry.
    s.h.choose("ComboBox2", "Alpha");
    s.h.select("Page4");
    EXPECT_TRUE(s.document.modified());
    ASSERT_TRUE(s.document.save(folder.file("berlin-roof.juvd")));
    s.h.select("Page3");
    EXPECT_FALSE(s.document.modified());
    // A change taken back is no change.
    s.h.type("SpinEdit3", "45");
    EXPECT_TRUE(s.document.modified());
    s.h.type("SpinEdit3", "50");
    EXPECT_FALSE(s.document.modified());

    s.h.type("SpinEdit3", "45");
    s.h.menu("New Design");
    EXPECT_FALSE(s.document.modified());
    EXPECT_EQ(s.document.path(), "");

    ASSERT_TRUE(s.document.open(folder.file("berlin-roof.juvd")));
    EXPECT_FALSE(s.document.modified());
    EXPECT_EQ(s.document.path(), folder.file("berlin-roof.juvd"));
    EXPECT_EQ(s.h.text("ComboBox2"), "Alpha");

    // A design carried over a restart keeps its file and its mark.
    s.document.restoredAs(folder.file("other.juvd"), true);
    EXPECT_EQ(s.document.windowCaption(),
              "Inverter Selection Software of JUV V1.2.0 - other.juvd *");
}

}  // namespace
}  // namespace juv::testing
