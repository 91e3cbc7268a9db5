// The inverter the design names is the inverter it uses: the list, the System
// List, the result page and the limits of the checks agree after any events.
#include <gtest/gtest.h>

#include <random>

#include "engine/number_format.h"
#include "tests/workflow/harness.h"

namespace juv::testing {
namespace {

// Checks that the model in ComboBox17 is the one in use everywhere: Label66 names it, and the
// limits, Label113 and Label150 come from its catalogue sheet. MaxPVPower holds the sheet's
// power_DC_MAX_value times 1000, so a sheet value of 1.8 must give 1800.
void expectOneModelInUse(Harness& h, const std::string& where) {
    const std::string model = h.text("ComboBox17");
    EXPECT_EQ(h.text("Label66"), "Module type:" + model) << where;
    const auto sheet = h.catalogue.LoadInverter(model);
    // A failed ASSERT here returns from this helper only, not from the test, so the caller checks
    // HasFailure to stop the run.
    ASSERT_TRUE(sheet) << where;
    const TInverterLimits& limits = h.workflow.design().Limits;
    EXPECT_EQ(limits.MaxDCVoltage, sheet->max_v_value) << where;
    EXPECT_EQ(limits.MaxDCCurrent, sheet->input_maxI_value) << where;
    EXPECT_EQ(limits.MaxPVPower, sheet->power_DC_MAX_value * 1000) << where;
    EXPECT_EQ(h.text("Label113"), formatGeneral(sheet->power_DC_MAX_value)) << where;
    EXPECT_EQ(h.text("Label150"), sheet->xiaolv_max) << where;
    // The result page fields are compared only while Page7 is enabled, and then against the texts
    // they copy rather than against the sheet.
    if (h.page().control("Page7").enabled) {
        EXPECT_EQ(h.text("DCMAX_Power"), h.text("Label113")) << where;
        EXPECT_EQ(h.text("AVMAX_Power"), h.text("Label47")) << where;
        EXPECT_EQ(h.text("Inverter_rate"), h.text("Label150")) << where;
    }
    // An empty IAmax is left alone; once it shows a value, that value must be the formatted
    // current limit.
    if (!h.text("IAmax").empty()) {
        EXPECT_EQ(h.text("IAmax"), formatGeneral(limits.MaxDCCurrent)) << where;
    }
}

// Builds one step as {kind: name} and adds a text member only when one is given: event("page",
// "Page4") gives {"page":"Page4"}.
Json event(const char* kind, const char* name, const char* text = nullptr) {
    Json e{{kind, name}};
    if (text) e["text"] = text;
    return e;
}

TEST(ModelInUse, ListSystemListResultAndLimitsAgreeAfterAnyEvents) {
    const std::vector<Json> events = {
        event("choose", "ComboBox1", "Testland"),
        event("choose", "ComboBox2", "Alpha"),
        event("choose", "ComboBox2", "Beta"),
        event("choose", "ComboBox17", "JUV-R1K5"),
        event("choose", "ComboBox17", "JUV-R3KTL"),
        event("choose", "ComboBox17", "JUV-R4KTL"),
        event("choose", "ComboBox17", "JUV-R5K"),
        event("choose", "ComboBox3", "Acme"),
        event("choose", "ComboBox4", "M250"),
        event("type", "SpinEdit6", "1"),
        event("type", "SpinEdit6", "2"),
        event("type", "SpinEdit7", "10"),
        event("type", "SpinEdit7", "0"),
        event("page", "Page4"),
        event("page", "Page5"),
        event("page", "Page7"),
        event("menu", "New Design"),
    };
    // Fixed seeds make each run draw the same 150 events, so the seed and step in a failure
    // message replay it. Each seed starts from a fresh Harness.
    for (unsigned seed : {1u, 2u, 3u}) {
        Harness h;
        std::mt19937 random(seed);
        std::uniform_int_distribution<size_t> pick(0, events.size() - 1);
        for (int i = 0; i < 150; ++i) {
            const Json& e = events[pick(random)];
            try {
                h.step(e);
            } catch (const ScenarioError&) {
                continue;  // not possible in this state (a disabled tab, a missing item)
            }
            expectOneModelInUse(h, "seed " + std::to_string(seed) + ", step " + std::to_string(i) +
                                       ": " + e.dump());
            // Stops at the first failure so the report names the first step that broke agreement,
            // not the later ones that follow from it.
            if (::testing::Test::HasFailure()) return;
        }
    }
}

}  // namespace
}  // namespace juv::testing
