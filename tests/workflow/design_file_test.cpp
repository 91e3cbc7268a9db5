// Design files: a saved design opens to the same page model, a bad file changes
// nothing, a save that cannot write leaves nothing behind, and the document
// knows when the design has unsaved changes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "tests/workflow/harness.h"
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
    for (const char* part : {"disabled", "readOnly", "hidden"})
        out.push_back(std::string(part) + ": " + model.at(part).dump());
    return out;
}

void expectSameLines(const std::vector<std::string>& got, const std::vector<std::string>& want) {
    std::vector<std::string> onlyGot, onlyWant;
    std::set_difference(got.begin(), got.end(), want.begin(), want.end(),
                        std::back_inserter(onlyGot));
    std::set_difference(want.begin(), want.end(), got.begin(), got.end(),
                        std::back_inserter(onlyWant));
    EXPECT_TRUE(onlyGot.empty() && onlyWant.empty())
        << "opened:\n  " << ::testing::PrintToString(onlyGot) << "\nsaved:\n  "
        << ::testing::PrintToString(onlyWant);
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

// Displays that keep the history of how a design came about rather than the
// design, where a fixture ends in such a state; all else must match.
const std::map<std::string, std::set<std::string>> kHistory{
    // New Design leaves the previous design's System List lines, wiring texts and
    // yield, and the flags its checks set, beside an empty design.
    {"new_design_on_result_page.json",
     {"disabled", "readOnly", "texts.Label56", "texts.Label57", "texts.Label58", "texts.Label64",
      "texts.Memo1", "texts.Power_Year", "texts.StringA_Num", "texts.StringB_Num",
      "texts.StringC_Num", "texts.StringsA_Num", "texts.StringsB_Num", "texts.StringsC_Num"}},
    // The help text keeps the advice of the check before the string went to zero.
    {"last_string_to_zero.json", {"texts.Memo1"}},
    // A's wiring texts keep its old counts, and its count inputs stay read-only,
    // from the string it was before the maker change.
    {"maker_change_on_string_in_use.json", {"readOnly", "texts.StringA_Num", "texts.StringsA_Num"}},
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
                        withoutHistory(restoredParts(saving.h), name));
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
        }
    for (auto& row : opening.h.catalogue.inverters)
        if (row["inverter_type"] == "JUV-R3KTL") row["max_v"] = "550";
    opening.h.messages.entries.clear();
    ASSERT_TRUE(opening.document.open(file));
    const auto shown = opening.h.messageTexts();
    ASSERT_EQ(shown.size(), 1u) << ::testing::PrintToString(shown);
    EXPECT_EQ(shown[0],
              "The catalogue data of Acme M250, JUV-R3KTL have changed since the design was "
              "saved: Acme M250: Peak power[W] 250 → 260, Open circuit voltage[V] 36 → 37; "
              "JUV-R3KTL: Max. DC Voltage [V] 600 → 550");
    // The design is checked with the catalogue as it is now.
    EXPECT_EQ(opening.h.text("PowerA"), "2600");
}

TEST(DesignFile, ANameTheCatalogueNoLongerHasIsLeftOutAndTheRestLoads) {
    TempFolder folder;
    const std::string file = folder.file("plant.juvd");
    Session saving;
    playFixture(saving.h, siteToResult());
    ASSERT_TRUE(saving.document.save(file));

    Session opening;
    std::erase_if(opening.h.catalogue.modules,
                  [](auto& row) { return row["strings_type"] == "M250"; });
    opening.h.messages.entries.clear();
    ASSERT_TRUE(opening.document.open(file));
    EXPECT_EQ(opening.h.messageTexts(),
              std::vector<std::string>{
                  "The catalogue no longer holds Acme M250; the design was opened without it."});
    EXPECT_EQ(opening.h.text("ComboBox2"), "Alpha");
    EXPECT_EQ(opening.h.text("ComboBox17"), "JUV-R3KTL");
    EXPECT_EQ(opening.h.text("ComboBox3"), "Acme");
    EXPECT_EQ(opening.h.text("SpinEdit7"), "0");
    EXPECT_EQ(opening.h.text("Label60"), "String-A:\r\r        Not select.");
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
