// The checks at the design temperatures, the top of the MPP range and the current of each
// inverter input, on the plants that the fixed check temperatures marked green.
#include <gtest/gtest.h>

#include "engine/inverter_inputs.h"
#include "engine/inverter_limits.h"
#include "engine/sizing_assistant.h"
#include "engine/string_check.h"
#include "tests/module_record.h"

namespace juv {
namespace {

using test::module;

// Seed catalogue rows: Jinko JKM290M-60 and CSI CS3U-350P.
const TModuleData kJinko290 = module(290.44, 9.55, 39.50, -0.3080, 32.20, -131.7);
const TModuleData kCanadian350 = module(350.45, 9.51, 46.60, -0.2924, 39.20, -149.4);

TInverterData sheet(const std::string& model, double maxV, double mppMin, const std::string& range,
                    double maxI) {
    TInverterData d;
    d.inverter_type = model;
    d.max_v_value = maxV;
    d.MPP_min_value = mppMin;
    d.mpp_range = range;
    d.input_maxI_value = maxI;
    d.power_DC_MAX_value = 11;
    return d;
}
const TInverterLimits kR10K = inverterLimits(sheet("JUV-R10K", 1000, 290, "290-660", 21), 1.1);
const TInverterLimits kR5K = inverterLimits(sheet("JUV-R5K", 600, 250, "250-490", 15), 1.1);
const TInverterLimits kR4KTL = inverterLimits(sheet("JUV-R4KTL", 550, 200, "200-470", 12), 1.1);

TStringDesign stringOf(const TModuleData& m, int strings, int perString, int input = 1) {
    TStringDesign s;
    s.Module = m;
    s.Strings = strings;
    s.PerString = perString;
    s.Input = input;
    computeString(s);
    return s;
}

TCheckMark markOfCheck(const TComparisons& all, TStringCheck which) {
    return all.at(static_cast<std::size_t>(which)).mark;
}

TEST(DesignTemperatureChecks, TheAddedRowsOnThePlantsThatShowedGreen) {
    const struct {
        const char* plant;
        TStringDesign string;
        TInverterLimits limits;
        TCheckTemperatures design;
        TStringCheck check;
        double value;
        TCheckMark mark;
    } cases[] = {
        // Munich, 22 x JKM290M-60 on the R10K at -25 degC: Kailu25 = 22 * 39.5 = 869 V;
        // 869 + 0.308 * 869 / 100 * (25 + 25) = 869 + 133.826 = 1002.826 V > 1000 V.
        {"Munich at -25",
         stringOf(kJinko290, 1, 22),
         kR10K,
         {-25, 70},
         scKailuTmin,
         1002.826,
         cmDanger},
        // The same at -10 degC equals the fixed row: 869 + 93.6782 = 962.6782 V.
        {"Munich at -10",
         stringOf(kJinko290, 1, 22),
         kR10K,
         {-10, 70},
         scKailuTmin,
         962.6782,
         cmOk},
        // MPP at 70 degC: 22 * 32.2 - 0.1317 * 45 * 22 = 708.4 - 130.383 = 578.017 V, at 85
        // degC: 708.4 - 0.1317 * 60 * 22 = 534.556 V; both above 290 V.
        {"MPP at the maximum",
         stringOf(kJinko290, 2, 22),
         kR10K,
         {-10, 85},
         scMPPTmax,
         534.556,
         cmOk},
        // Top of the range: 20 modules at -10 degC: 644 + 0.1317 * 35 * 20 = 736.19 V > 660 V.
        {"R10K 2 x 20", stringOf(kJinko290, 2, 20), kR10K, {-10, 70}, scMPPTmin, 736.19, cmWarning},
        // 17 modules: 547.4 + 0.1317 * 35 * 17 = 625.7615 V, inside 290-660.
        {"R10K 2 x 17", stringOf(kJinko290, 2, 17), kR10K, {-10, 70}, scMPPTmin, 625.7615, cmOk},
        // A low MPP voltage in a hot roof: 8 x CS3U-350P at 85 degC: 313.6 - 0.1494 * 60 * 8
        // = 241.888 V < 250 V on the R5K.
        {"hot roof", stringOf(kCanadian350, 1, 8), kR5K, {-10, 85}, scMPPTmax, 241.888, cmWarning},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plant);
        const TComparisons all = compareString(c.string, c.limits, c.design);
        EXPECT_EQ(markOfCheck(all, c.check), c.mark);
        EXPECT_NEAR(checkFigures(c.string, c.limits, c.check, c.design).value, c.value, 1e-9);
        // The fixed rows do not move with the design temperatures.
        const TComparisons fixed = compareString(c.string, c.limits);
        for (TStringCheck which : {scCurrent, scKailu25, scKailu10, scMPP15, scMPP50, scMPP70})
            EXPECT_EQ(markOfCheck(all, which), markOfCheck(fixed, which));
    }
}

TEST(DesignTemperatureChecks, AtTheStartTemperaturesTheAddedVoltageRowsEqualTheFixedOnes) {
    for (int n : {1, 7, 22, 31}) {
        const TStringDesign s = stringOf(kJinko290, 1, n);
        EXPECT_EQ(checkFigures(s, kR10K, scKailuTmin).value, s.Kailu10) << n;
        EXPECT_EQ(checkFigures(s, kR10K, scMPPTmax).value, s.MPP70) << n;
    }
}

TEST(DesignTemperatureChecks, TheTopOfTheMppRangeReadsFromTheDataSheet) {
    EXPECT_EQ(mppRangeTop("290-660"), 660);
    EXPECT_EQ(mppRangeTop("100-360"), 360);
    for (const char* text : {"", "290", "290-", "290-abc", "290~660"})
        EXPECT_FALSE(mppRangeTop(text).has_value()) << text;
    // Without a top the row shows its value and gets no mark.
    TInverterLimits noTop = kR10K;
    noTop.MaxMPPVoltage.reset();
    const TStringDesign s = stringOf(kJinko290, 1, 30);
    EXPECT_EQ(markOfCheck(compareString(s, noTop), scMPPTmin), cmNone);
    EXPECT_FALSE(checkFigures(s, noTop, scMPPTmin).limitKnown);
}

TEST(InverterInputs, StringsOnOneInputAddTheirCurrents) {
    const bool ab[3] = {true, true, false}, abc[3] = {true, true, true};
    // R5K, one input of 15 A: 1 x 8 CS3U-350P on A and on B: 2 * 9.51 = 19.02 A > 15 A.
    // The B choice of input 2 does not count on a one-input model.
    const TStringDesign a = stringOf(kCanadian350, 1, 8, 1), b = stringOf(kCanadian350, 1, 8, 2),
                        c = stringOf(kCanadian350, 1, 8, 1);
    auto inputs = inputChecks(a, b, c, ab, kR5K);
    EXPECT_NEAR(inputs[0].current, 19.02, 1e-9);
    EXPECT_EQ(inputs[0].mark, cmDanger);
    EXPECT_FALSE(inputs[1].used);
    EXPECT_EQ(inputs[1].mark, cmNone);
    // Each string alone is green, so only the input check catches it.
    EXPECT_EQ(markOfCheck(compareString(a, kR5K), scCurrent), cmOk);

    // R4KTL, two inputs of 12 A: A and B on inputs 1 and 2, 9.51 A each: green. C moved to
    // input 1 beside A: 19.02 A there; moved to input 2: 19.02 A beside B.
    inputs = inputChecks(a, b, c, ab, kR4KTL);
    EXPECT_EQ(inputs[0].mark, cmOk);
    EXPECT_EQ(inputs[1].mark, cmOk);
    inputs = inputChecks(a, b, c, abc, kR4KTL);
    EXPECT_NEAR(inputs[0].current, 19.02, 1e-9);
    EXPECT_EQ(inputs[0].mark, cmDanger);
    EXPECT_EQ(inputs[1].mark, cmOk);
    inputs = inputChecks(a, b, stringOf(kCanadian350, 1, 8, 2), abc, kR4KTL);
    EXPECT_EQ(inputs[0].mark, cmOk);
    EXPECT_EQ(inputs[1].mark, cmDanger);
}

TEST(InverterInputs, TheAssistantJudgesWithTheAddedRowsAndTheInputs) {
    const bool ab[3] = {true, true, false};
    TStringDesign none;
    // The R5K model with two 8-module strings on its one input: danger.
    const TStringDesign a = stringOf(kCanadian350, 1, 8), b = stringOf(kCanadian350, 1, 8, 2);
    EXPECT_EQ(judgeModel(a, b, none, ab, kR5K).mark, cmDanger);
    // Proposals for B beside A on the one input: none fits under 15 A.
    EXPECT_TRUE(proposals(a, none, none, 1, kCanadian350, kR5K).empty());
    // The range of JKM290M-60 on the R10K stops below the top of the MPP range at -10
    // degC (17 modules), and at -25 degC the open-circuit voltage ends it at 21:
    // 21 * 39.5 = 829.5 + 0.308 * 829.5 / 100 * 50 = 957.243 V; 22 gives 1002.826 V.
    EXPECT_EQ(perStringRange(kJinko290, kR10K)->high, 17);
    TInverterLimits wideRange = kR10K;
    wideRange.MaxMPPVoltage = 1000;
    EXPECT_EQ(perStringRange(kJinko290, wideRange, {-25, 70})->high, 21);
    // At -10 degC: 22 * 39.5 * 1.1078 = 962.68 V; 23 modules give 1006.44 V.
    EXPECT_EQ(perStringRange(kJinko290, wideRange)->high, 22);
}

}  // namespace
}  // namespace juv
