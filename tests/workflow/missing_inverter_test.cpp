// A catalogue that lacks inverter models. A model without a row is reported once,
// leaves no data sheet (not the previous model's), is never checked against, keeps
// "Result" closed, and no display shows nan or inf; a model with a row afterwards
// gives the same page as if the missing one had never been chosen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "tests/workflow/harness.h"
#include "workflow/sizing_assistant.h"

namespace juv::testing {
namespace {

const char* const kDataSheet[] = {"Label93",  "Label94",  "Label95",  "Label96",  "Label97",
                                  "Label98",  "Label99",  "Label113", "Label114", "Label115",
                                  "Label116", "Label117", "Label135", "Label47",  "Label136",
                                  "Label137", "Label138", "Label139", "Label150", "Label151"};

Json catalogueWithout(const std::string& model) {
    Json rows = standardCatalogue();
    Json kept = Json::array();
    for (const Json& row : rows["inverters"])
        if (row.value("inverter_type", "") != model) kept.push_back(row);
    rows["inverters"] = kept;
    return rows;
}

// "nan", "inf" or "infinity" as a whole word in any case ("-nan", "INF%"), which
// words like "Information" are not.
bool namesANonNumber(const std::string& text) {
    std::string word;
    for (size_t i = 0; i <= text.size(); ++i) {
        const unsigned char ch = i < text.size() ? static_cast<unsigned char>(text[i]) : ' ';
        if (std::isalnum(ch)) {
            word += static_cast<char>(std::tolower(ch));
            continue;
        }
        if (word == "nan" || word == "inf" || word == "infinity") return true;
        word.clear();
    }
    return false;
}

// Every text of the page model: display texts, list items, chart bars, menu captions,
// the caption and the messages.
void collectNonNumbers(const Json& value, const std::string& where,
                       std::vector<std::string>& found) {
    if (value.is_string()) {
        if (namesANonNumber(value.get<std::string>()))
            found.push_back(where + ": " + value.get<std::string>());
    } else if (value.is_object()) {
        for (const auto& [key, member] : value.items()) {
            if (namesANonNumber(key)) found.push_back(where + " key " + key);
            collectNonNumbers(member, where + "." + key, found);
        }
    } else if (value.is_array()) {
        for (size_t i = 0; i < value.size(); ++i)
            collectNonNumbers(value[i], where + "[" + std::to_string(i) + "]", found);
    }
}

void expectNoNonNumbers(Harness& h, const std::string& where) {
    std::vector<std::string> found;
    collectNonNumbers(pageModelJson(h.workflow, h.messages), "", found);
    EXPECT_TRUE(found.empty()) << where << ": " << ::testing::PrintToString(found);
}

// No check of the strings, the power ratio or the cables has a mark.
void expectNoMarks(Harness& h, const std::string& where) {
    const Json marks = pageModelJson(h.workflow, h.messages)["marks"];
    for (const auto& [name, mark] : marks.items())
        EXPECT_EQ(mark.get<std::string>(), "none") << where << ": " << name;
}

// Everything of the page model but the messages.
Json pageWithoutMessages(Harness& h) {
    Json model = pageModelJson(h.workflow, h.messages);
    model.erase("messages");
    return model;
}

long countOf(const std::vector<std::string>& texts, const std::string& text) {
    return std::count(texts.begin(), texts.end(), text);
}

const Json kSite[] = {{{"choose", "ComboBox1"}, {"text", "Testland"}},
                      {{"choose", "ComboBox2"}, {"text", "Alpha"}}};
// String A: 15 modules of 36 V in series (540 V), string B: 2 x 5 of them; DC A 20 m.
const Json kStringsAndCables[] = {
    {{"page", "Page5"}},
    {{"choose", "ComboBox3"}, {"text", "Acme"}},
    {{"choose", "ComboBox4"}, {"text", "M250"}},
    {{"type", "SpinEdit6"}, {"text", "1"}},
    {{"type", "SpinEdit7"}, {"text", "15"}},
    {{"choose", "ComboBox5"}, {"text", "Acme"}},
    {{"choose", "ComboBox6"}, {"text", "M250"}},
    {{"type", "SpinEdit8"}, {"text", "2"}},
    {{"type", "SpinEdit9"}, {"text", "5"}},
    {{"page", "Page6"}},
    {{"type", "SpinEdit12"}, {"text", "20"}},
};

TEST(MissingInverter, AFirstModelWithoutARowOnEveryPageThenAModelWithARow) {
    Harness h(catalogueWithout("JUV-R1K5"));
    EXPECT_EQ(h.messageTexts(), std::vector<std::string>{"Database review error"});
    for (const char* label : kDataSheet) EXPECT_EQ(h.text(label), "") << label;
    EXPECT_EQ(h.text("Label66"), "Module type:JUV-R1K5");
    EXPECT_EQ(h.text("Label67"), "Max. PV-generator power[KW]:");
    EXPECT_EQ(h.text("DCMAX_Power"), "");
    EXPECT_EQ(h.text("Power_Year"), "");  // no efficiency, no yield
    expectNoNonNumbers(h, "start-up");

    std::vector<Json> steps(std::begin(kSite), std::end(kSite));
    steps.push_back({{"page", "Page4"}});
    steps.insert(steps.end(), std::begin(kStringsAndCables), std::end(kStringsAndCables));
    for (const Json& step : steps) {
        h.step(step);
        expectNoNonNumbers(h, step.dump());
        expectNoMarks(h, step.dump());
        EXPECT_EQ(h.messageTexts().size(), 1u) << step.dump();  // no danger box either
    }
    // What depends on the string alone is shown; nothing refers to a limit.
    EXPECT_EQ(h.text("KailuA25"), "540");
    EXPECT_EQ(h.text("PowerA"), "3750");
    EXPECT_EQ(h.text("Power"), "6250");
    EXPECT_FALSE(h.text("DCA_powerloss").empty());
    for (const char* empty : {"IAmax", "KailuAMax", "MPPAmin", "IBmax", "PowerRate",
                              "DCA_powerlossrate", "DCB_powerlossrate", "AC_linev", "AC_powerloss",
                              "AC_powerlossrate", "Power_Year", "RangeA"})
        EXPECT_EQ(h.text(empty), "") << empty;
    EXPECT_TRUE(h.workflow.sizing().proposals(StrA).empty());  // nothing to fit against
    EXPECT_EQ(h.enabledPages(), (std::vector<bool>{true, true, true, true, false}));
    EXPECT_FALSE(h.workflow.selectPage(4));

    // JUV-R3KTL now: the page of a design that had it from the start.
    Harness reference;
    for (const Json& step : steps) reference.step(step);
    for (Harness* x : {&h, &reference}) {
        x->select("Page4");
        x->choose("ComboBox17", "JUV-R3KTL");
    }
    EXPECT_EQ(pageWithoutMessages(h).dump(), pageWithoutMessages(reference).dump());
    EXPECT_EQ(h.text("KailuAMax"), "600");
    EXPECT_EQ(h.page().control("Image22").mark, cmOk);  // Kailu25 540 V against 600 V
    EXPECT_TRUE(h.workflow.selectPage(4));

    // New Design loads the first model again: reported once more, and only once.
    h.menu("New Design");
    EXPECT_EQ(countOf(h.messageTexts(), "Database review error"), 2);
    EXPECT_EQ(h.text("Label113"), "");
    EXPECT_EQ(h.text("Label66"), "Module type:JUV-R1K5");
    expectNoNonNumbers(h, "New Design");
}

TEST(MissingInverter, AChosenModelWithoutARowDropsTheSheetItsMarksAndTheResult) {
    // 17 modules of 36 V: 612 V, in danger on any model of the test catalogue.
    std::vector<Json> steps(std::begin(kSite), std::end(kSite));
    steps.push_back({{"page", "Page4"}});
    steps.push_back({{"choose", "ComboBox17"}, {"text", "JUV-R3KTL"}});
    steps.insert(steps.end(), std::begin(kStringsAndCables), std::end(kStringsAndCables));
    steps.push_back({{"type", "SpinEdit7"}, {"text", "17"}});
    steps.push_back({{"page", "Page7"}});
    steps.push_back({{"page", "Page4"}});

    Harness h, reference;
    for (const Json& step : steps) {
        h.step(step);
        reference.step(step);
    }
    ASSERT_EQ(h.page().control("Image22").mark, cmDanger);
    const size_t before = h.messageTexts().size();

    h.choose("ComboBox17", "JUV-R10K");  // the test catalogue holds four models
    const std::vector<std::string> all = h.messageTexts();
    const std::vector<std::string> added(all.begin() + static_cast<long>(before), all.end());
    EXPECT_EQ(added, std::vector<std::string>{"Database review error"});  // no danger box
    for (const char* label : kDataSheet) EXPECT_EQ(h.text(label), "") << label;
    EXPECT_EQ(h.page().control("Image26").picture, "");
    EXPECT_EQ(h.text("Label66"), "Module type:JUV-R10K");
    for (const char* empty :
         {"DCMAX_Power", "AVMAX_Power", "Inverter_rate", "Power_Rate", "PowerRate", "KailuAMax",
          "IBmax", "DCA_powerlossrate", "AC_powerlossrate", "Power_Year", "RangeA", "RangeB"})
        EXPECT_EQ(h.text(empty), "") << empty;
    EXPECT_EQ(h.text("MPPA70"), reference.text("MPPA70"));  // the string's own figures stay
    expectNoMarks(h, "JUV-R10K");
    expectNoNonNumbers(h, "JUV-R10K");
    EXPECT_EQ(h.enabledPages(), (std::vector<bool>{true, true, true, true, false}));
    EXPECT_FALSE(h.workflow.selectPage(4));
    EXPECT_FALSE(h.page().menuItem("Print").enabled);

    // Back to a model with a row, as if the detour had been to another such model.
    reference.choose("ComboBox17", "JUV-R4KTL");
    for (Harness* x : {&h, &reference}) x->choose("ComboBox17", "JUV-R3KTL");
    EXPECT_EQ(pageWithoutMessages(h).dump(), pageWithoutMessages(reference).dump());
    EXPECT_EQ(h.page().control("Image22").mark, cmDanger);
    EXPECT_TRUE(h.workflow.selectPage(4));
}

// A string whose check cannot run (its count text does not read) still loses the
// marks it got against the previous model.
TEST(MissingInverter, MarksOfAStringThatCannotBeCheckedAgainGoToo) {
    Harness h;
    for (const Json& step : kSite) h.step(step);
    h.choose("ComboBox17", "JUV-R3KTL");
    for (const Json& step : kStringsAndCables) h.step(step);
    h.type("SpinEdit7", "17");
    ASSERT_EQ(h.page().control("Image22").mark, cmDanger);
    h.page().setText("SpinEdit6", "x");  // as a half-typed count leaves it
    h.choose("ComboBox17", "JUV-R10K");
    expectNoMarks(h, "JUV-R10K");
    EXPECT_EQ(h.text("KailuAMax"), "");
    EXPECT_EQ(h.text("PowerRate"), "");
}

TEST(MissingInverter, TheScanFindsNonNumbersAsWholeWordsOnly) {
    for (const char* text : {"NAN%", "-nan", "inf", "-INF", "Rate: Infinity", "1.#INF"})
        EXPECT_TRUE(namesANonNumber(text)) << text;
    for (const char* text : {"Information", "info", "Nantes", "0.0000%", "inflow", "banana"})
        EXPECT_FALSE(namesANonNumber(text)) << text;
}

}  // namespace
}  // namespace juv::testing
