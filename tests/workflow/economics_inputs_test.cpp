// The economics dialog's inputs as typed by name: what each takes and refuses, and that a
// new design starts again from the start values.
#include <gtest/gtest.h>

#include "tests/workflow/harness.h"

namespace juv::testing {
namespace {

// Each case gets its own Harness, so a value taken in one case cannot change the start values the
// next case compares against.
TEST(EconomicsInputs, EachInputTakesItsRangeAndRefusesTheRest) {
    struct Case {
        const char* name;
        const char* text;
        bool taken;
    };
    // The cases come in pairs on either side of a limit. For Currency, eight characters are taken
    // and nine are refused. For Investment, 1e9 is taken and 1000000001 is refused. For Lifetime,
    // 40 is taken while 0 and 2.5 are refused.
    const Case cases[] = {
        {"Currency", "元", true},         {"Currency", "Centimes", true},  // eight characters
        {"Currency", "Centimes!", false},                                  // nine
        {"Currency", "", false},          {"Currency", "E\tR", false},
        {"Investment", "1e9", true},      {"Investment", "1000000001", false},
        {"Investment", "-1", false},      {"Investment", "12,5", false},
        {"PriceIncrease", "-10", true},   {"PriceIncrease", "-10.5", false},
        {"DiscountRate", "-5", true},     {"SelfConsumption", "100.01", false},
        {"Degradation", "nan", false},    {"Lifetime", "40", true},
        {"Lifetime", "0", false},         {"Lifetime", "2.5", false},
        {"Co2Factor", "2", true},         {"Co2Factor", "inf", false},
    };
    for (const Case& c : cases) {
        // All cases run in one test, so the trace names the input and text of the case that
        // failed.
        SCOPED_TRACE(std::string(c.name) + " " + c.text);
        Harness h;
        const TEconomics before = h.workflow.design().Economics;
        if (c.taken) {
            h.type(c.name, c.text);
            const EconomicsInputRow& row = *economicsInput(c.name);
            TEconomics expected = before;
            // The expected design is built by applying the row's own conversion to a copy of the
            // start values. Typing must change the design exactly as that conversion does.
            ASSERT_TRUE(setEconomicsText(row, expected, c.text));
            EXPECT_TRUE(h.workflow.design().Economics == expected);
            // Every taken text must differ from its start value. Otherwise this check could not
            // tell a taken value from one that was ignored.
            EXPECT_FALSE(h.workflow.design().Economics == before);
        } else {
            // A refused text throws ScenarioError and leaves the design as it was.
            EXPECT_THROW(h.type(c.name, c.text), ScenarioError);
            EXPECT_TRUE(h.workflow.design().Economics == before);
        }
    }
}

TEST(EconomicsInputs, ANewDesignStartsFromTheStartValues) {
    Harness h;
    h.type("Investment", "5000");
    h.type("Currency", "CHF");
    h.menu("New Design");
    // A value-initialised TEconomics holds the start values, and economics() reports false once a
    // new design replaces the one that was typed into.
    EXPECT_TRUE(h.workflow.design().Economics == TEconomics{});
    EXPECT_FALSE(h.workflow.economics());
}

}  // namespace
}  // namespace juv::testing
