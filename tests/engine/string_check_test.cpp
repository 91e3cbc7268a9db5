#include "engine/string_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/module_record.h"

namespace juv {
namespace {

// The general number format keeps 15 significant digits.
std::string general(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

using test::module;

// ---------------------------------------------------------------------------------------
// String figures

struct ValuesCase {
    const char* name;
    TModuleData module;
    int strings, perString;
    int moduleCount;
    double stringPower, current, kailu25;  // exact
    double kailu10, mpp70, mpp50, mpp15;   // shown with "0.00"
    double power70;                        // shown nowhere; to 0.005
};

const std::vector<ValuesCase> kValuesCases = {
    // 1 x 10: Kailu25 = 10*36 = 360; Kailu10 = 360 + 0.33*360/100*35 = 401.58;
    // MPP25 = 300; MPP70 = -0.1188*45*10 + 300 = 246.54; MPP50 = -0.1188*25*10 + 300 = 270.30;
    // MPP15 = 300 + 0.1188*10*10 = 311.88; Power70 = 246.54*8.5 = 2095.59
    {"OneStringOfTen", module(250, 8.5, 36.0, -0.33, 30.0, -118.8), 1, 10, 10, 2500, 8.5, 360,
     401.58, 246.54, 270.30, 311.88, 2095.59},
    // kailu_kx enters unsigned: +0.33 gives the same Kailu10
    {"PositiveKailuCoefficient", module(250, 8.5, 36.0, 0.33, 30.0, -118.8), 1, 10, 10, 2500, 8.5,
     360, 401.58, 246.54, 270.30, 311.88, 2095.59},
    // mpp_mx keeps its sign: +118.8 mirrors the MPP voltages around 300
    // MPP70 = 353.46, MPP50 = 329.70, MPP15 = 288.12; Power70 = 353.46*8.5 = 3004.41
    {"PositiveMppCoefficient", module(250, 8.5, 36.0, -0.33, 30.0, 118.8), 1, 10, 10, 2500, 8.5,
     360, 401.58, 353.46, 329.70, 288.12, 3004.41},
    // 3 x 7 of 200 W: 21 modules, 4200 W; Current 3*5.2 = 15.6; Kailu25 7*44 = 308;
    // Kailu10 = 308 + 0.4*308/100*35 = 351.12; MPP25 = 7*35.5 = 248.5;
    // MPP70 = -0.16*45*7 + 248.5 = 198.10; MPP50 = -0.16*25*7 + 248.5 = 220.50;
    // MPP15 = 248.5 + 0.16*10*7 = 259.70; Power70 = 198.1*5.2*3 = 3090.36
    {"ThreeStringsOfSeven", module(200, 5.2, 44.0, -0.4, 35.5, -160), 3, 7, 21, 4200, 15.6, 308,
     351.12, 198.10, 220.50, 259.70, 3090.36},
    // no modules: every figure 0
    {"NoModules", module(250, 8.5, 36.0, -0.33, 30.0, -118.8), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};

class StringValuesTest : public ::testing::TestWithParam<ValuesCase> {};

TEST_P(StringValuesTest, FiguresOfTheString) {
    const ValuesCase& c = GetParam();
    const TStringValues v = stringValues(c.module, c.strings, c.perString);
    EXPECT_EQ(v.ModuleCount, c.moduleCount);
    EXPECT_EQ(v.StringPower, c.stringPower);
    EXPECT_DOUBLE_EQ(v.Current, c.current);
    EXPECT_EQ(v.Kailu25, c.kailu25);
    EXPECT_NEAR(v.Kailu10, c.kailu10, 0.005);
    EXPECT_NEAR(v.MPP70, c.mpp70, 0.005);
    EXPECT_NEAR(v.MPP50, c.mpp50, 0.005);
    EXPECT_NEAR(v.MPP15, c.mpp15, 0.005);
    EXPECT_NEAR(v.Power70, c.power70, 0.005);
}

INSTANTIATE_TEST_SUITE_P(Cases, StringValuesTest, ::testing::ValuesIn(kValuesCases),
                         [](const auto& test) { return std::string(test.param.name); });

// The shown texts are rounded to 15 significant digits first; the figures must not drift
// from the decimal values there.
TEST(StringValues, AgreeWithTheDecimalValuesAtFifteenDigits) {
    const TStringValues v = stringValues(module(250, 8.5, 36.0, -0.33, 30.0, -118.8), 1, 10);
    EXPECT_EQ(general(v.Kailu10), "401.58");
    EXPECT_EQ(general(v.MPP70), "246.54");
    EXPECT_EQ(general(v.MPP50), "270.3");
    EXPECT_EQ(general(v.MPP15), "311.88");
}

// Floating-point operations do not reassociate: each figure must be the written formula
// evaluated left to right, bit for bit, or shown figures can differ in their last digit.
TEST(StringValues, KeepTheWrittenOperandOrder) {
    struct Module {
        double power, duanluI, kailuV, kailuKx, mppV, mppMx;
        int strings, perString;
    };
    // Inputs where a reordered formula does change the result: Kailu10 at 13 x 44.7 V,
    // MPP15 at 19 x 30 V with -157.3 mV/K, MPP50 at 17 and MPP70 at 23 x 30 V with -121.7;
    // Power70 with 3 strings of the 10 x 30 V example.
    const std::vector<Module> cases = {
        {250, 8.5, 36.0, -0.33, 30.0, -118.8, 3, 10},
        {187.3, 5.37, 44.7, -0.347, 36.1, -157.3, 3, 13},
        {301.9, 9.13, 37.9, -0.29, 30.0, -157.3, 2, 19},
        {240, 8.1, 36.0, -0.29, 30.0, -121.7, 4, 17},
        {240, 8.1, 36.0, -0.29, 30.0, -121.7, 1, 23},
    };
    for (const Module& m : cases) {
        const TStringValues v =
            stringValues(module(m.power, m.duanluI, m.kailuV, m.kailuKx, m.mppV, m.mppMx),
                         m.strings, m.perString);
        const int count = m.strings * m.perString;
        const double kailu25 = m.perString * m.kailuV;
        const double mpp25 = m.perString * m.mppV;
        const double mpp70 = m.mppMx / 1000 * 45 * m.perString + mpp25;
        EXPECT_EQ(v.StringPower, count * m.power);
        EXPECT_EQ(v.Current, m.strings * m.duanluI);
        EXPECT_EQ(v.Kailu10, kailu25 + std::fabs(m.kailuKx) * kailu25 / 100 * 35);
        EXPECT_EQ(v.MPP70, mpp70);
        EXPECT_EQ(v.Power70, mpp70 * m.duanluI * m.strings);
        EXPECT_EQ(v.MPP50, m.mppMx / 1000 * 25 * m.perString + mpp25);
        EXPECT_EQ(v.MPP15, mpp25 - m.mppMx / 1000 * 10 * m.perString);
    }
}

TEST(StringValues, ComputeStringStoresFiguresAndKeepsMarks) {
    TStringDesign s;
    s.Module = module(250, 8.5, 36.0, -0.33, 30.0, -118.8);
    s.Strings = 2;
    s.PerString = 10;
    markOf(s, scCurrent) = cmWarning;
    markOf(s, scMPP70) = cmDanger;
    computeString(s);
    EXPECT_EQ(s.ModuleCount, 20);
    EXPECT_EQ(s.StringPower, 5000);  // 20 * 250
    EXPECT_EQ(s.Current, 17);        // 2 * 8.5
    EXPECT_EQ(s.Kailu25, 360);
    EXPECT_NEAR(s.Kailu10, 401.58, 0.005);
    EXPECT_NEAR(s.MPP70, 246.54, 0.005);
    EXPECT_NEAR(s.MPP50, 270.30, 0.005);
    EXPECT_NEAR(s.MPP15, 311.88, 0.005);
    EXPECT_NEAR(s.Power70, 4191.18, 0.005);  // 246.54 * 8.5 * 2
    EXPECT_EQ(markOf(s, scCurrent), cmWarning);
    EXPECT_EQ(markOf(s, scMPP70), cmDanger);
}

TEST(StringValues, ModuleCountWrapsInsteadOfOverflowing) {
    EXPECT_EQ(moduleCount(7, 12), 84);
    EXPECT_EQ(moduleCount(-3, 4), -12);
    // 65536 * 65536 = 2^32, which wraps to 0; 65536 * 32768 = 2^31 wraps to -2^31
    EXPECT_EQ(moduleCount(65536, 65536), 0);
    EXPECT_EQ(moduleCount(65536, 32768), -2147483647 - 1);
}

// ---------------------------------------------------------------------------------------
// Marks and advice

TInverterLimits limits(double maxCurrent, double maxVoltage, double minMpp) {
    TInverterLimits l;
    l.MaxDCCurrent = maxCurrent;
    l.MaxDCVoltage = maxVoltage;
    l.MinMPPVoltage = minMpp;
    return l;
}

TStringDesign figures(double current, double kailu25, double kailu10, double mpp15, double mpp50,
                      double mpp70) {
    TStringDesign s;
    s.Current = current;
    s.Kailu25 = kailu25;
    s.Kailu10 = kailu10;
    s.MPP15 = mpp15;
    s.MPP50 = mpp50;
    s.MPP70 = mpp70;
    return s;
}

constexpr TCheckMark O = cmOk, W = cmWarning, D = cmDanger;
constexpr TStringAdvice Def = saDefault, OV = saOverVoltage, OC = saOverCurrent, LM = saLowMPP;

struct MarksCase {
    const char* name;
    TStringDesign string;
    TInverterLimits limits;
    std::array<TCheckMark, 6> marks;  // Current, Kailu25, Kailu10, MPP15, MPP50, MPP70
    std::array<TStringAdvice, 6> alone;
    TStringAdvice advice;
};

// The 1 x 10 string of above: 8.5 A, 360 / 401.58 V open circuit, MPP 311.88 / 270.3 / 246.54 V.
const TStringDesign kTen = figures(8.5, 360, 401.58, 311.88, 270.30, 246.54);

const std::vector<MarksCase> kMarksCases = {
    {"AllWithinLimits",
     kTen,
     limits(10, 600, 200),
     {O, O, O, O, O, O},
     {Def, Def, Def, Def, Def, Def},
     Def},
    // MinMPPVoltage 250: 311.88 and 270.30 pass, 246.54 is low
    {"HotMppBelowMinimum",
     kTen,
     limits(10, 600, 250),
     {O, O, O, O, O, W},
     {Def, Def, Def, Def, Def, LM},
     LM},
    // 280: 270.30 low as well; 320: all three
    {"TwoMppBelowMinimum",
     kTen,
     limits(10, 600, 280),
     {O, O, O, O, W, W},
     {Def, Def, Def, Def, LM, LM},
     LM},
    {"AllMppBelowMinimum",
     kTen,
     limits(10, 600, 320),
     {O, O, O, W, W, W},
     {Def, Def, Def, LM, LM, LM},
     LM},
    // every value equal to its limit passes
    {"ValuesAtTheirLimits",
     figures(17, 590, 600, 250, 250, 250),
     limits(17, 600, 250),
     {O, O, O, O, O, O},
     {Def, Def, Def, Def, Def, Def},
     Def},
    // one more parallel string: 3 * 8.5 = 25.5 > 17
    {"CurrentAboveMaximum",
     figures(25.5, 360, 401.58, 311.88, 270.30, 246.54),
     limits(17, 600, 200),
     {W, O, O, O, O, O},
     {OC, Def, Def, Def, Def, Def},
     OC},
    // Kailu25 601 > 600 implies Kailu10 > 600: two dangers
    {"OpenCircuitAboveMaximum",
     figures(8.5, 601, 670.42, 520, 480, 440),
     limits(10, 600, 200),
     {O, D, D, O, O, O},
     {Def, OV, OV, Def, Def, Def},
     OV},
    // only the cold open-circuit voltage is too high
    {"ColdOpenCircuitAboveMaximum",
     figures(8.5, 590, 600.01, 520, 480, 440),
     limits(10, 600, 200),
     {O, O, D, O, O, O},
     {Def, Def, OV, Def, Def, Def},
     OV},
    // over-voltage outranks over-current, which outranks low MPP
    {"VoltageBeforeCurrent",
     figures(25.5, 601, 670.42, 520, 480, 190),
     limits(17, 600, 200),
     {W, D, D, O, O, W},
     {OC, OV, OV, Def, Def, LM},
     OV},
    {"CurrentBeforeLowMpp",
     figures(25.5, 360, 401.58, 311.88, 270.30, 246.54),
     limits(17, 600, 250),
     {W, O, O, O, O, W},
     {OC, Def, Def, Def, Def, LM},
     OC},
};

class StringMarksTest : public ::testing::TestWithParam<MarksCase> {};

TEST_P(StringMarksTest, ComparisonsInOrderAndAdvice) {
    const MarksCase& c = GetParam();
    const auto comparisons = compareString(c.string, c.limits);
    const std::array<TStringCheck, 6> order = {scCurrent, scKailu25, scKailu10,
                                               scMPP15,   scMPP50,   scMPP70};
    for (std::size_t i = 0; i < comparisons.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(comparisons[i].which, order[i]);
        EXPECT_EQ(comparisons[i].mark, c.marks[i]);
        EXPECT_EQ(comparisons[i].danger, c.marks[i] == cmDanger);
        EXPECT_EQ(comparisons[i].alone, c.alone[i]);
    }
    EXPECT_EQ(stringAdvice(c.string, c.limits), c.advice);
}

// The margin a report prints beside each check agrees with its mark: negative exactly
// when the check fails, zero at the limit (which passes).
TEST_P(StringMarksTest, MarginIsNegativeExactlyWhereTheCheckFails) {
    const MarksCase& c = GetParam();
    for (const TComparison& cmp : compareString(c.string, c.limits)) {
        SCOPED_TRACE(cmp.which);
        const TCheckFigures f = checkFigures(c.string, c.limits, cmp.which);
        EXPECT_EQ(f.margin() < 0, cmp.mark != cmOk) << f.value << " / " << f.limit;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, StringMarksTest, ::testing::ValuesIn(kMarksCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(StringMarks, MarkOfSetsTheMatchingField) {
    TStringDesign s = figures(25.5, 601, 670.42, 520, 270.30, 190);
    for (const TComparison& c : compareString(s, limits(17, 600, 250))) {
        markOf(s, c.which) = c.mark;
    }
    EXPECT_EQ(markOf(s, scCurrent), cmWarning);
    EXPECT_EQ(markOf(s, scKailu25), cmDanger);
    EXPECT_EQ(markOf(s, scKailu10), cmDanger);
    EXPECT_EQ(markOf(s, scMPP15), cmOk);
    EXPECT_EQ(markOf(s, scMPP50), cmOk);
    EXPECT_EQ(markOf(s, scMPP70), cmWarning);
}

TEST(StringMarks, CheckFiguresPairEachValueWithItsLimit) {
    const TInverterLimits l = limits(17, 600, 250);
    const struct {
        TStringCheck which;
        double value, limit, margin;
    } cases[] = {
        {scCurrent, 8.5, 17, 8.5},         // 17 - 8.5
        {scKailu25, 360, 600, 240},        // 600 - 360
        {scKailu10, 401.58, 600, 198.42},  // 600 - 401.58
        {scMPP15, 311.88, 250, 61.88},     // 311.88 - 250: a lower limit
        {scMPP50, 270.30, 250, 20.30},     // 270.30 - 250
        {scMPP70, 246.54, 250, -3.46},     // 246.54 - 250: below it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.which);
        const TCheckFigures f = checkFigures(kTen, l, c.which);
        EXPECT_EQ(f.value, c.value);
        EXPECT_EQ(f.limit, c.limit);
        EXPECT_NEAR(f.margin(), c.margin, 1e-9);
    }
}

// From module data to marks: the worked example of the check.
TEST(StringMarks, TenModulesAgainstMinimumMpp250) {
    TStringDesign s;
    s.Module = module(250, 8.5, 36.0, -0.33, 30.0, -118.8);
    s.Strings = 2;
    s.PerString = 10;
    computeString(s);
    const TInverterLimits l = limits(17, 600, 250);  // Current 2 * 8.5 = 17: at the limit
    for (const TComparison& c : compareString(s, l)) markOf(s, c.which) = c.mark;
    EXPECT_EQ(markOf(s, scCurrent), cmOk);
    EXPECT_EQ(markOf(s, scMPP15), cmOk);
    EXPECT_EQ(markOf(s, scMPP50), cmOk);
    EXPECT_EQ(markOf(s, scMPP70), cmWarning);
    EXPECT_EQ(stringAdvice(s, l), saLowMPP);

    s.Strings = 3;  // 25.5 A
    computeString(s);
    EXPECT_EQ(compareString(s, l)[0].mark, cmWarning);
    EXPECT_EQ(stringAdvice(s, l), saOverCurrent);
}

}  // namespace
}  // namespace juv
