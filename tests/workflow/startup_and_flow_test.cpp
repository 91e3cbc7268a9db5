// Start-up, the page gating, "New Design" and the page flow.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/workflow/harness.h"
#include "tests/workflow/same_lines.h"

namespace juv::testing {
namespace {

using Pages = std::vector<bool>;

// Start-up state: of the five tabs only the first can be entered, the window shows page 0, and the
// menu items tied to a design (Print, New Inverter) are off while English is the checked language.
TEST(StartUp, OnlyProjectInfoCanBeEnteredAndPrintIsDisabled) {
    Harness h;
    // The flags follow the tab order, so a start-up that unlocks a later page shows up as a true
    // past index 0.
    EXPECT_EQ(h.enabledPages(), (Pages{true, false, false, false, false}));
    EXPECT_EQ(h.page().currentPage(), 0);
    EXPECT_FALSE(h.page().menuItem("Print").enabled);
    EXPECT_FALSE(h.page().menuItem("Database Update").visible);
    EXPECT_FALSE(h.page().menuItem("New Inverter").enabled);
    EXPECT_TRUE(h.page().menuItem("English").checked);
    EXPECT_FALSE(h.page().menuItem("Chinese").checked);
    EXPECT_EQ(h.page().caption(), "Inverter Selection Software of JUV V1.2.0");
    // The first page's guidance from the start (it used to stay empty until a page change).
    EXPECT_EQ(h.text("Memo1").substr(0, 25), "1.Location(country,city);");
    // A normal catalogue produces no message at all, so any entry here means start-up reported a
    // problem.
    EXPECT_TRUE(h.messages.entries.empty());
}

TEST(StartUp, DisplaysHoldTheirStartTexts) {
    Harness h;
    const std::pair<const char*, const char*> expected[] = {
        {"ComboBox1", "Choose Country !"},
        {"ComboBox3", "Choose Manufacturer!"},
        {"ComboBox7", "Choose Manufacturer!"},
        {"ComboBox2", ""},
        {"RzEdit3", "fix"},
        {"qing_jiao", "0"},
        {"SpinEdit1", "70"},
        {"SpinEdit2", "-10"},
        {"SpinEdit3", "50"},
        {"Power_Year", "0.0"},
        {"Position", ""},
        {"StringsA_Num", "Parallel 0 Group"},  // hidden until the string holds modules
        {"StringC_Num", "Series 0 Block"},
        {"Label60", "String-A:\r\r        Not select."},
        {"Label62", "String-C:\r\r        Not select."},
        {"Label56", "Choose Country !"},
        {"Label57", "Tilt angle;"},
        {"ComboBox17", "JUV-R1K5"},
        {"Label113", "1.8"},  // "1.80" kW in the catalogue, shown in the general format
        {"Label47", "1.65"},  // 1.5 kW * 1.1
        {"Label66", "Module type:JUV-R1K5"},
        {"Label67", "Max. PV-generator power[KW]:1.8"},
        {"Label68", "Max.AC power[KW]:1.65"},
        {"Label71", "Gride voltage[V]:180～260VAC"},
        {"Label48", "Protection Type:IP65(outdoor)"},
        {"DCMAX_Power", "1.8"},
        {"Inverter_rate", "96.4%"},
        {"Memo6",
         "\r\n The calulation of the yield is based on estimated values and mathematical models. "
         "This software is in no case liable for the real yield, which can deviate the estimated "
         "values, e.g due to contamination or different efficiencies of the modules."},
    };
    // Each display is checked by name, and the name goes into the failure text so that a mismatch
    // points at its control.
    for (const auto& [name, text] : expected) EXPECT_EQ(h.text(name), text) << name;
    EXPECT_FALSE(h.page().control("Memo2").visible);
    EXPECT_FALSE(h.page().control("BitBtn1").visible);
    EXPECT_FALSE(h.page().control("ComboBox18").enabled);
    EXPECT_EQ(h.page().control("Image26").top, 370);
}

TEST(StartUp, MakerAndCountryListsDropRepeatsAndALeadingZero) {
    Harness h;
    const std::vector<std::string> makers{"Acme", "O'Brien Solar", "Zeta"};
    // All three maker lists must hold the same list, with each maker once.
    for (const char* list : {"ComboBox3", "ComboBox5", "ComboBox7"})
        EXPECT_EQ(h.page().control(list).items, makers) << list;
    // The coordinates entry comes after the countries, so a site can be chosen without a country.
    EXPECT_EQ(h.page().control("ComboBox1").items,
              (std::vector<std::string>{"Australien", "Badland", "Côte d'Ivoire", "Irland",
                                        "Testland", "Coordinates…"}));
}

TEST(StartUp, AnUnreachableCatalogueGivesThreeMessagesAndAWorkingWindow) {
    // The unreachable flag makes every catalogue read fail during start-up.
    Harness h(Json::parse(R"({"unreachable": true})"));
    ASSERT_EQ(h.messageTexts(), (std::vector<std::string>(3, "Database review error")));
    // Messages raised outside a replayed step, as at start-up, carry step -1.
    for (const auto& m : h.messages.entries) EXPECT_EQ(m.step, -1);
    // No country; a site by coordinates is still offered (and fails as the catalogue does).
    EXPECT_EQ(h.page().control("ComboBox1").items, std::vector<std::string>{"Coordinates…"});
    EXPECT_TRUE(h.page().control("ComboBox3").items.empty());
    EXPECT_EQ(h.text("ComboBox17"), "JUV-R1K5");  // the list is fixed
    EXPECT_EQ(h.text("Label113"), "");            // but no data sheet
    h.menu("New Design");                         // still usable
    // Three start-up messages plus one: New Design loads the first model again and reports that
    // failure once more.
    EXPECT_EQ(h.messageTexts().size(), 4u);       // the first model cannot load again
}

// One row per line of the gating table; the displays are set directly.
TEST(Gating, FirstMatchingRowDecidesTheTabs) {
    // One gating row: the four values chose_select reads and the five tab flags it must produce.
    struct Row {
        const char* city;
        const char* model;
        int modules;
        const char* acRate;
        Pages pages;
    };
    // Each row breaks exactly one condition, in table order; the first broken one stops the
    // unlocking, e.g. an empty model gives two tabs although modules and rate are set.
    const Row rows[] = {
        {"", "JUV-R1K5", 4, "0.1%", {true, false, false, false, false}},
        {"Choose city!", "JUV-R1K5", 4, "0.1%", {true, false, false, false, false}},
        {"Alpha", "", 4, "0.1%", {true, true, false, false, false}},
        {"Alpha", "JUV-R1K5", 0, "0.1%", {true, true, true, false, false}},
        {"Alpha", "JUV-R1K5", 4, "", {true, true, true, true, false}},
        {"Alpha", "JUV-R1K5", 4, "0.1%", {true, true, true, true, true}},
    };
    for (const Row& r : rows) {
        // A fresh harness per row, so no display or count from an earlier row carries over.
        Harness h;
        h.page().setText("ComboBox2", r.city);
        h.page().setText("ComboBox17", r.model);
        h.workflow.design().TotalModuleCount = r.modules;
        h.page().setText("AC_powerlossrate", r.acRate);
        // The marker shows whether chose_select rewrote Position: it survives unless the row
        // unlocks four or five tabs.
        h.page().setText("Position", "stale");
        h.workflow.chose_select();
        EXPECT_EQ(h.enabledPages(), r.pages)
            << r.city << "/" << r.model << "/" << r.modules << "/" << r.acRate;
        // The number of enabled tabs identifies the matching row: 4 means only the AC rate was
        // missing and the results were cleared; 5 means all was set and Position becomes city plus
        // the country display, still "Choose Country !".
        const int row = static_cast<int>(std::count(r.pages.begin(), r.pages.end(), true));
        const std::string position = row == 4   ? ""  // result_clear ran
                                     : row == 5 ? std::string(r.city) + ";Choose Country !"
                                                : "stale";
        EXPECT_EQ(h.text("Position"), position);
    }
}

TEST(PageFlow, EachPageWritesItsGuidanceAndSwitchesPrint) {
    Harness h;
    h.page().setText("ComboBox2", "Alpha");
    h.workflow.design().TotalModuleCount = 1;
    h.page().setText("AC_powerlossrate", "0.1%");
    h.workflow.chose_select();
    // With no module type chosen the count of 2 is not taken, which the string displays checked at
    // the end confirm as 0.
    h.page().setText("SpinEdit6", "2");  // no type chosen: falls back to 0
    struct Case {
        const char* page;
        const char* memo;
        bool print;
    };
    // The pages are visited in this order so that Print is switched on at Page7 and must be
    // switched off again by the next page.
    const Case cases[] = {
        {"Page4", "Choose the inverter model you need.", false},
        {"Page6",
         "Cabling:\r\nPower loss rate can not over1.0%,If it is over,please re-wiring.\r\n\r\n"
         "Solution options:\r\nReduce cable length;increace cross-sectional area;Wire Material "
         "re-select.",
         false},
        {"Page7",
         "1.Module data select;\r\n\r\n2.PV/Inverter compatible design;\r\n\r\n3.According to "
         "this software design the most optimal matching software .",
         true},
        {"Page5",
         "1.Module data select;\r\n2.PV/Inverter compatible design;\r\nBest range of Nominal "
         "power ratio is between 80% and 110%;\r\n3.According to this software design the most "
         "optimal matching software .",
         false},
        {"Page3",
         "1.Location(country,city);\r\n2.Design temperatrue,tilt angel,azimuth;\r\n3.Energy:per "
         "year and per kilowatt can produce a kilowatt-hour electricity in local light "
         "conditions.",
         false},
    };
    // Each select runs the page-change handler, which rewrites Memo1 and the Print state together.
    for (const Case& c : cases) {
        h.select(c.page);
        EXPECT_EQ(h.text("Memo1"), c.memo) << c.page;
        EXPECT_EQ(h.page().menuItem("Print").enabled, c.print) << c.page;
    }
    EXPECT_EQ(h.text("StringsA_Num"), "Parallel 0 Group");
    EXPECT_EQ(h.text("StringA_Num"), "Series 0 Block");
    // Selecting the current tab again changes nothing.
    h.page().setText("Memo1", "kept");
    // Memo1 holds a marker, so any rewrite by selecting the tab already shown would be seen.
    h.select("Page3");
    EXPECT_EQ(h.text("Memo1"), "kept");
}

// What the page model shows, one line a display ("texts.PowerA: ..."), so that a
// difference names its display. The messages are the run's history, not its state.
std::vector<std::string> shownLines(const Harness& h) {
    // The page model as JSON; messages are dropped because two runs with different histories can
    // still show the same state.
    Json model = pageModelJson(h.workflow, h.messages);
    model.erase("messages");
    std::vector<std::string> out;
    // Object parts are split into one line per member, e.g. "texts.PowerA: ..."; any other part
    // stays on one line under its own name.
    for (const auto& part : model.items()) {
        if (!part.value().is_object()) {
            out.push_back(part.key() + ": " + part.value().dump());
            continue;
        }
        for (const auto& item : part.value().items())
            out.push_back(part.key() + "." + item.key() + ": " + item.value().dump());
    }
    return out;
}

// New Design after a whole design with its cables and texts, on the "Result" page: the
// window is as the program started, on the first page with its guidance, and the
// design's entries are those of a program just started.
TEST(NewDesign, BringsBackTheStartOnTheFirstPage) {
    // The reference: a harness left exactly as start-up made it.
    Harness fresh;
    Harness h;
    h.player.play(parseJson(readFile(fixturePath("scenarios/site_to_result.json"))));
    // The cable runs and the report texts are typed on top of the scenario, so New Design has
    // those entries to clear as well.
    h.select("Page6");
    h.type("SpinEdit12", "20");
    h.type("SpinEdit13", "15");
    h.choose("ComboBox10", "6");
    h.choose("ComboBox12", "Al");
    h.select("Page7");
    h.type("Edit2", "Planning office");
    h.type("Edit3", "A. Designer");
    // Guard: with a zero yield the comparison after New Design could pass without anything having
    // been reset.
    ASSERT_NE(h.text("Power_Year"), "0.0");
    h.menu("New Design");

    expectSameLines(shownLines(h), shownLines(fresh), "after New Design", "at start");
    EXPECT_EQ(h.page().currentPage(), 0);
    EXPECT_EQ(h.workflow.design().YearlyYield, 0);
    // The design entries are compared through their file text, and the reset design must not count
    // as changed.
    EXPECT_EQ(designFileText(h.document.entries()), designFileText(fresh.document.entries()));
    EXPECT_FALSE(h.document.modified());
}

TEST(Menu, CancelClosesTheWindow) {
    Harness h;
    EXPECT_FALSE(h.workflow.closed());
    h.menu("Cancel");
    EXPECT_TRUE(h.workflow.closed());
    // Cancel only closes; it does not request a restart on exit.
    EXPECT_FALSE(h.app.RestartOnExit);
}

TEST(Replay, StepsThatCannotHappenAreErrorsNamingTheStep) {
    const char* steps[] = {
        R"({"choose": "ComboBox99", "text": "x"})",
        R"({"choose": "ComboBox1", "text": "Atlantis"})",
        R"({"choose": "SpinEdit4", "text": "1"})",
        R"({"type": "ComboBox1", "text": "1"})",
        R"({"type": "qing_jiao", "text": "1"})",
        R"({"type": "SpinEdit4", "text": "5"})",
        R"({"page": "Page5"})",
        R"({"page": "Page9"})",
        R"({"menu": "Print"})",
        R"({"menu": "New Inverter"})",
        R"({"menu": "Exit"})",
        R"({"print": "out.pdf"})",
        R"({"jump": 1})",
    };
    for (const char* step : steps) {
        Harness h;
        // A read-only SpinEdit4 makes both choosing and typing into it impossible steps.
        h.page().setReadOnly("SpinEdit4", true);
        // A marker index: each rejected step must report this same step number in its error.
        h.stepIndex = 3;
        try {
            h.step(Json::parse(step));
            // Reaching this line means the step was accepted, which fails the case.
            ADD_FAILURE() << "accepted: " << step;
        } catch (const ScenarioError& e) {
            EXPECT_EQ(e.step(), 3) << step;
        }
    }
}

}  // namespace
}  // namespace juv::testing
