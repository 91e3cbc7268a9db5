/*
 * Checks how cable runs are sized and graded, and which number texts are accepted. Each run works
 * out its resistance from the material's resistivity, its length and its cross-section. The DC
 * current comes from string power over the MPP voltage, and the AC current from array power times
 * Euro efficiency over 230 V. Voltage drop, power loss and a loss rate against the inverter's
 * maximum power follow, and lossRateMark grades that rate. The tables hold hand-worked figures;
 * the other tests cover idle runs, an unknown rate, rejected texts and the parsers.
 */
#include "engine/cable_loss.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/number_parse.h"

namespace juv {
namespace {

// Figures are shown with "0.0000": compare to half a unit of the fourth decimal.
constexpr double kShown = 0.00005;

// Fills only the two fields the DC tests vary; the DC current in the cases is StringPower / MPP70,
// e.g. 3000 / 300 = 10 A.
TStringDesign dcString(double stringPower, double mpp70) {
    TStringDesign s;
    s.StringPower = stringPower;
    s.MPP70 = mpp70;
    return s;
}

// Tests pass 0 for fields a run does not read: DC cases leave AC power and efficiency at 0, and AC
// cases leave MaxPVPower at 0.
TInverterLimits inverter(double maxPVPower, double maxACPower, double euroEfficiency) {
    TInverterLimits l;
    l.MaxPVPower = maxPVPower;
    l.MaxACPower = maxACPower;
    l.EuroEfficiency = euroEfficiency;
    return l;
}

// Exact equality on every field, mark and inUse included, so a call that throws must not have
// written any part of the run.
void expectSameRun(const TCableDesign& actual, const TCableDesign& expected) {
    EXPECT_EQ(actual.material, expected.material);
    EXPECT_EQ(actual.length, expected.length);
    EXPECT_EQ(actual.crossSection, expected.crossSection);
    EXPECT_EQ(actual.resistivity, expected.resistivity);
    EXPECT_EQ(actual.resistance, expected.resistance);
    EXPECT_EQ(actual.current, expected.current);
    EXPECT_EQ(actual.voltageDrop, expected.voltageDrop);
    EXPECT_EQ(actual.powerLoss, expected.powerLoss);
    EXPECT_EQ(actual.lossRate, expected.lossRate);
    EXPECT_EQ(actual.mark, expected.mark);
    EXPECT_EQ(actual.inUse, expected.inUse);
}

// ---------------------------------------------------------------------------------------
// DC runs

struct DcCase {
    const char* name;
    TCableInput input;
    // The material text that counts as copper; an input material must match it exactly, or the run
    // takes 2.78e-8, as the "cu" and untranslated "Cu" cases show.
    const char* copper;
    double stringPower, mpp70, maxPVPower;
    // Expected resistivity, compared exactly since it is picked, not computed.
    double resistivity;
    double resistance, current, drop, loss, rate;
    TCheckMark mark;
};

const std::vector<DcCase> kDcCases = {
    // R = 1.7e-8 * 10 / 4 * 1e6 = 0.0425; I = 3000 / 300 = 10; drop 0.425; loss 100 * 0.0425
    // = 4.25; rate 4.25 / 3300 * 100 = 0.12879
    {"Copper10m4mm2",
     {"Cu", "10", "4"},
     "Cu",
     3000,
     300,
     3300,
     1.7e-8,
     0.0425,
     10,
     0.4250,
     4.2500,
     0.1288,
     cmOk},
    // twice the length: 0.085, 0.85, 8.5, 0.25758
    {"Copper20m4mm2",
     {"Cu", "20", "4"},
     "Cu",
     3000,
     300,
     3300,
     1.7e-8,
     0.0850,
     10,
     0.8500,
     8.5000,
     0.2576,
     cmOk},
    // twice the cross-section: 0.02125, 0.2125, 2.125, 0.06439
    {"Copper10m8mm2",
     {"Cu", "10", "8"},
     "Cu",
     3000,
     300,
     3300,
     1.7e-8,
     0.02125,
     10,
     0.2125,
     2.1250,
     0.0644,
     cmOk},
    // R = 2.78e-8 * 100 / 4 * 1e6 = 0.695; drop 6.95; loss 69.5; rate 2.10606
    {"Aluminium100m4mm2",
     {"Al", "100", "4"},
     "Cu",
     3000,
     300,
     3300,
     2.78e-8,
     0.6950,
     10,
     6.9500,
     69.5000,
     2.1061,
     cmDanger},
    // R 0.425; loss 42.5; rate 1.28788
    {"Copper100m4mm2",
     {"Cu", "100", "4"},
     "Cu",
     3000,
     300,
     3300,
     1.7e-8,
     0.4250,
     10,
     4.2500,
     42.5000,
     1.2879,
     cmWarning},
    // 4.25 W of 425 W: exactly 1.0 %
    {"RateExactlyOnePercent",
     {"Cu", "10", "4"},
     "Cu",
     3000,
     300,
     425,
     1.7e-8,
     0.0425,
     10,
     0.4250,
     4.2500,
     1.0000,
     cmWarning},
    // 2500 W at 250 V: I 10 again; blanks around the texts are ignored
    {"BlanksAroundTexts",
     {"Cu", " 10 ", "4 "},
     "Cu",
     2500,
     250,
     3300,
     1.7e-8,
     0.0425,
     10,
     0.4250,
     4.2500,
     0.1288,
     cmOk},
    // material items are compared with the translated copper item
    {"TranslatedCopper",
     {"铜", "10", "4"},
     "铜",
     3000,
     300,
     3300,
     1.7e-8,
     0.0425,
     10,
     0.4250,
     4.2500,
     0.1288,
     cmOk},
    // an untranslated "Cu" then is not copper: R 2.78e-8 * 10 / 4 * 1e6 = 0.0695;
    // drop 0.695; loss 6.95; rate 0.21061
    {"UntranslatedCuCountsAsAluminium",
     {"Cu", "10", "4"},
     "铜",
     3000,
     300,
     3300,
     2.78e-8,
     0.0695,
     10,
     0.6950,
     6.9500,
     0.2106,
     cmOk},
    {"CopperComparedExactly",
     {"cu", "10", "4"},
     "Cu",
     3000,
     300,
     3300,
     2.78e-8,
     0.0695,
     10,
     0.6950,
     6.9500,
     0.2106,
     cmOk},
};

class DcCableTest : public ::testing::TestWithParam<DcCase> {};

TEST_P(DcCableTest, ResistanceDropLossAndRate) {
    const DcCase& c = GetParam();
    TCableDesign run;
    // For DC the rate refers to MaxPVPower: 4.25 W / 3300 W * 100 = 0.1288 %.
    dcCableLoss(run, c.input, c.copper, dcString(c.stringPower, c.mpp70),
                inverter(c.maxPVPower, 0, 0));
    // The material is kept as the text given, not normalised to the copper item.
    EXPECT_EQ(run.material, c.input.material);
    EXPECT_EQ(run.resistivity, c.resistivity);
    EXPECT_NEAR(run.resistance, c.resistance, kShown);
    // A tight tolerance works because each case's current divides exactly to 10 A.
    EXPECT_NEAR(run.current, c.current, 1e-12);
    EXPECT_NEAR(run.voltageDrop, c.drop, kShown);
    EXPECT_NEAR(run.powerLoss, c.loss, kShown);
    EXPECT_NEAR(run.lossRate, c.rate, kShown);
    EXPECT_EQ(run.mark, c.mark);
    EXPECT_TRUE(run.inUse);
}

// Test names come from the name field, so each case needs a unique name made only of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, DcCableTest, ::testing::ValuesIn(kDcCases),
                         [](const auto& test) { return std::string(test.param.name); });

// Checks the proportions directly rather than through rounded table values: resistance, drop and
// loss grow with length and shrink with cross-section.
TEST(DcCable, LengthScalesAndCrossSectionDividesTheLoss) {
    const TStringDesign s = dcString(3000, 300);
    const TInverterLimits l = inverter(3300, 0, 0);
    TCableDesign base, longer, thicker;
    dcCableLoss(base, {"Cu", "10", "4"}, "Cu", s, l);
    dcCableLoss(longer, {"Cu", "20", "4"}, "Cu", s, l);
    dcCableLoss(thicker, {"Cu", "10", "8"}, "Cu", s, l);
    EXPECT_DOUBLE_EQ(longer.resistance, 2 * base.resistance);
    EXPECT_DOUBLE_EQ(longer.voltageDrop, 2 * base.voltageDrop);
    EXPECT_DOUBLE_EQ(longer.powerLoss, 2 * base.powerLoss);
    EXPECT_DOUBLE_EQ(thicker.resistance, base.resistance / 2);
    EXPECT_DOUBLE_EQ(thicker.voltageDrop, base.voltageDrop / 2);
    EXPECT_DOUBLE_EQ(thicker.powerLoss, base.powerLoss / 2);
    // The current depends only on the string, so it must be bit-identical across all three runs.
    EXPECT_EQ(longer.current, base.current);
}

// ---------------------------------------------------------------------------------------
// AC run

struct AcCase {
    const char* name;
    TCableInput input;
    // maxACPower is in kW: 3.3 serves as 3300 W in the rate, 10.441021 / 3300 * 100 = 0.316394.
    double arrayPower70, euroEfficiency, maxACPower;
    double resistance, current, drop, loss, rate;
    TCheckMark mark;
};

const std::vector<AcCase> kAcCases = {
    // I = 3000 * 0.95 / 230 = 12.391304; R = 1.7e-8 * 10 / 2.5 * 1e6 = 0.068;
    // drop 0.842609; loss 153.544423 * 0.068 = 10.441021; rate 10.441021 / 3300 * 100 = 0.316394
    {"Copper10m2p5mm2",
     {"Cu", "10", "2.5"},
     3000,
     0.95,
     3.3,
     0.0680,
     12.3913,
     0.8426,
     10.4410,
     0.3164,
     cmOk},
    // R = 2.78e-8 * 10 / 2.5 * 1e6 = 0.1112; drop 1.377913; loss 17.074140; rate 0.517398
    {"Aluminium10m2p5mm2",
     {"Al", "10", "2.5"},
     3000,
     0.95,
     3.3,
     0.1112,
     12.3913,
     1.3779,
     17.0741,
     0.5174,
     cmOk},
    // R = 1.7e-8 * 100 / 1.5 * 1e6 = 1.133333; drop 14.043478; loss 174.017013; rate 5.273243
    {"Copper100m1p5mm2",
     {"Cu", "100", "1.5"},
     3000,
     0.95,
     3.3,
     1.1333,
     12.3913,
     14.0435,
     174.0170,
     5.2732,
     cmDanger},
};

class AcCableTest : public ::testing::TestWithParam<AcCase> {};

TEST_P(AcCableTest, ResistanceDropLossAndRate) {
    const AcCase& c = GetParam();
    TCableDesign run;
    // The fixed "Cu" copper item makes "Al" the only aluminium case; MaxPVPower is 0 because the
    // AC rate does not refer to it.
    acCableLoss(run, c.input, "Cu", c.arrayPower70, inverter(0, c.maxACPower, c.euroEfficiency));
    EXPECT_NEAR(run.resistance, c.resistance, kShown);
    // Unlike DC, 3000 * 0.95 / 230 is not exact, so the current gets the display tolerance.
    EXPECT_NEAR(run.current, c.current, kShown);
    EXPECT_NEAR(run.voltageDrop, c.drop, kShown);
    EXPECT_NEAR(run.powerLoss, c.loss, kShown);
    EXPECT_NEAR(run.lossRate, c.rate, kShown);
    EXPECT_EQ(run.mark, c.mark);
    EXPECT_TRUE(run.inUse);
}

INSTANTIATE_TEST_SUITE_P(Cases, AcCableTest, ::testing::ValuesIn(kAcCases),
                         [](const auto& test) { return std::string(test.param.name); });

// ---------------------------------------------------------------------------------------
// Runs without power, and bad inputs

TEST(CableZeroCase, RunWithoutPowerIsIdle) {
    // Both DC and AC limits are filled so that the first pair of runs is in use before the idle
    // calls.
    const TInverterLimits l = inverter(3300, 3.3, 0.95);
    TCableDesign dc, ac;
    dcCableLoss(dc, {"Cu", "10", "4"}, "Cu", dcString(3000, 300), l);
    acCableLoss(ac, {"Cu", "10", "2.5"}, "Cu", 3000, l);
    // Guarantees the later inUse checks see a change from true, not a default.
    ASSERT_TRUE(dc.inUse && ac.inUse);

    // the string lost its modules: MPP70 0; then no power for the AC run either
    dcCableLoss(dc, {"Al", "20", "6"}, "Cu", dcString(0, 0), l);
    // The same run objects are reused, so the idle calls must clear figures left from the first
    // calls.
    acCableLoss(ac, {"Al", "20", "6"}, "Cu", 0, l);
    for (const TCableDesign* run : {&dc, &ac}) {
        EXPECT_FALSE(run->inUse);
        EXPECT_EQ(run->mark, cmNone);
        EXPECT_EQ(run->resistance, 0);
        EXPECT_EQ(run->current, 0);
        EXPECT_EQ(run->voltageDrop, 0);
        EXPECT_EQ(run->powerLoss, 0);
        EXPECT_EQ(run->lossRate, 0);
        // the chosen inputs are kept
        EXPECT_EQ(run->material, "Al");
        EXPECT_EQ(run->length, 20);
        EXPECT_EQ(run->crossSection, 6);
        // The resistivity is still chosen from the material on an idle run: 2.78e-8 for "Al".
        EXPECT_EQ(run->resistivity, 2.78e-8);
    }
}

TEST(CableZeroCase, DcTestsTheMppVoltage) {
    // power without an MPP voltage would divide by zero: idle as well
    TCableDesign run;
    // StringPower is 3000 but MPP70 is 0; the run must be idle rather than divide by zero.
    dcCableLoss(run, {"Cu", "10", "4"}, "Cu", dcString(3000, 0), inverter(3300, 0, 0));
    EXPECT_FALSE(run.inUse);
    EXPECT_EQ(run.current, 0);
}

// A rate needs a maximum power to refer to: a catalogue row with 0 kW, or no data
// sheet at all, leaves the rate unknown (not inf or nan) and gives no mark; what
// does not depend on the inverter is still computed.
TEST(CableUnknownRate, NoRateWithoutAMaximumPowerAndNoAcCurrentWithoutTheSheet) {
    const TStringDesign s = dcString(3000, 300);  // 10 A
    TCableDesign reference, dc, dcZero, ac, acZero;
    dcCableLoss(reference, {"Cu", "10", "4"}, "Cu", s, inverter(3300, 3.3, 0.95));
    ASSERT_TRUE(reference.lossKnown && reference.rateKnown);

    dcCableLoss(dcZero, {"Cu", "10", "4"}, "Cu", s, inverter(0, 3.3, 0.95));
    // Called without limits; the resistance, current and loss still match the reference, but the
    // rate cannot.
    dcCableLoss(dc, {"Cu", "10", "4"}, "Cu", s);
    for (const TCableDesign* run : {&dcZero, &dc}) {
        EXPECT_TRUE(run->inUse);
        EXPECT_TRUE(run->lossKnown);
        EXPECT_EQ(run->resistance, reference.resistance);
        EXPECT_EQ(run->current, reference.current);
        EXPECT_EQ(run->powerLoss, reference.powerLoss);
        EXPECT_FALSE(run->rateKnown);
        EXPECT_EQ(run->lossRate, 0);
        EXPECT_EQ(run->mark, cmNone);
    }

    // AC: 3000 W at 230 V, 0.95 -> 12.3913 A; the rate refers to MaxACPower 0.
    acCableLoss(acZero, {"Cu", "100", "1.5"}, "Cu", 3000, inverter(3300, 0, 0.95));
    EXPECT_TRUE(acZero.lossKnown);
    EXPECT_NEAR(acZero.current, 12.3913, kShown);
    EXPECT_FALSE(acZero.rateKnown);
    EXPECT_EQ(acZero.mark, cmNone);
    // The rate stays a finite number even though its reference power is zero.
    EXPECT_TRUE(std::isfinite(acZero.lossRate));

    // Without the sheet there is no Euro efficiency: only the resistance is known.
    ac.lossRate = 5;  // from an earlier model; must not stay
    ac.mark = cmDanger;
    // Without limits there is no Euro efficiency, so the AC current, and with it the loss and
    // rate, stay unknown.
    acCableLoss(ac, {"Cu", "100", "1.5"}, "Cu", 3000);
    EXPECT_TRUE(ac.inUse);
    EXPECT_NEAR(ac.resistance, 1.1333, kShown);
    EXPECT_FALSE(ac.lossKnown);
    EXPECT_FALSE(ac.rateKnown);
    EXPECT_EQ(ac.current, 0);
    EXPECT_EQ(ac.powerLoss, 0);
    EXPECT_EQ(ac.lossRate, 0);
    EXPECT_EQ(ac.mark, cmNone);
}

TEST(CableBadInput, ThrowsAndChangesNothing) {
    struct BadCase {
        const char* length;
        const char* crossSection;
    };
    // Rejected texts include empty, non-numeric, a trailing unit, a lone sign, a comma decimal,
    // infinity, and a zero or negative cross-section.
    const std::vector<BadCase> cases = {
        {"", "4"},   {"abc", "4"},  {"10m", "4"},  {"-", "4"},  {"10", ""},
        {"10", "-"}, {"10", "4,0"}, {"10", "inf"}, {"10", "0"}, {"10", "-4"},
    };
    const TStringDesign s = dcString(3000, 300);
    const TInverterLimits l = inverter(3300, 3.3, 0.95);
    TCableDesign before;
    dcCableLoss(before, {"Cu", "10", "4"}, "Cu", s, l);
    for (const BadCase& c : cases) {
        SCOPED_TRACE(std::string("length \"") + c.length + "\", cross-section \"" + c.crossSection +
                     "\"");
        // Copies of a fully computed run, so a partial write before the throw would show in
        // expectSameRun.
        TCableDesign dc = before, ac = before;
        // "Al" differs from the stored "Cu", so a material written before the throw would be
        // caught.
        EXPECT_THROW(dcCableLoss(dc, {"Al", c.length, c.crossSection}, "Cu", s, l),
                     std::invalid_argument);
        EXPECT_THROW(acCableLoss(ac, {"Al", c.length, c.crossSection}, "Cu", 3000, l),
                     std::invalid_argument);
        expectSameRun(dc, before);
        expectSameRun(ac, before);
    }
}

TEST(CableMark, LossRateGrades) {
    struct MarkCase {
        double rate;
        TCheckMark mark;
    };
    // A rate of zero or below, and NaN, give no mark; 1.0 and 1.5 are the inclusive lower bounds
    // of warning and danger.
    const std::vector<MarkCase> cases = {
        {-1, cmNone},        {0, cmNone},     {std::numeric_limits<double>::quiet_NaN(), cmNone},
        {0.0001, cmOk},      {0.9999, cmOk},  {1.0, cmWarning},
        {1.4999, cmWarning}, {1.5, cmDanger}, {12, cmDanger},
    };
    for (const MarkCase& c : cases) EXPECT_EQ(lossRateMark(c.rate), c.mark) << c.rate;
}

// ---------------------------------------------------------------------------------------
// Number texts

TEST(NumberParse, Reals) {
    struct RealCase {
        const char* text;
        bool ok;
        double value;  // 7 (the value held before) when rejected
    };
    // parseReal takes surrounding blanks and tabs, a leading minus, a bare leading or trailing dot
    // and exponents; it refuses a plus sign, hex, inf, nan and 1e400, which overflows a double.
    const std::vector<RealCase> cases = {
        {"10", true, 10},        {"2.5", true, 2.5}, {" 1.5 ", true, 1.5}, {"\t4\t", true, 4},
        {"-0.5", true, -0.5},    {".5", true, 0.5},  {"5.", true, 5},      {"1e3", true, 1000},
        {"2.5E-2", true, 0.025}, {"", false, 7},     {"  ", false, 7},     {"-", false, 7},
        {"abc", false, 7},       {"10m", false, 7},  {"1,5", false, 7},    {"1 2", false, 7},
        {"+5", false, 7},        {"0x1A", false, 7}, {"inf", false, 7},    {"nan", false, 7},
        {"1e400", false, 7},
    };
    for (const RealCase& c : cases) {
        // The preset 7 shows whether a rejected text wrote to the target.
        double value = 7;
        EXPECT_EQ(parseReal(c.text, value), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(value, c.value) << '"' << c.text << '"';
    }
}

TEST(NumberParse, Integers) {
    struct IntegerCase {
        const char* text;
        bool ok;
        int value;  // 7 (the value held before) when rejected
    };
    // Unlike parseReal, parseInteger accepts a leading plus; the range is a 32-bit int, and the
    // minimum is written as -2147483647 - 1 because 2147483648 alone does not fit in an int.
    const std::vector<IntegerCase> cases = {
        {"42", true, 42},
        {"+8", true, 8},
        {"-12", true, -12},
        {" 3 ", true, 3},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 7},
        {"-2147483649", false, 7},
        {"", false, 7},
        {"-", false, 7},
        {"+", false, 7},
        {"+-1", false, 7},
        {"1.0", false, 7},
        {"1e2", false, 7},
        {"12a", false, 7},
        {"0x10", false, 7},
        {"1 2", false, 7},
    };
    for (const IntegerCase& c : cases) {
        // As with reals, 7 must survive every rejected text, including the out-of-range ones.
        int value = 7;
        EXPECT_EQ(parseInteger(c.text, value), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(value, c.value) << '"' << c.text << '"';
    }
}

}  // namespace
}  // namespace juv
