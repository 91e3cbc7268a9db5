#include "engine/sizing_assistant.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/array_totals.h"
#include "tests/module_record.h"

namespace juv {
namespace {

using test::module;

TInverterLimits limits(double maxCurrent, double maxVoltage, double minMpp, double maxPower = 0) {
    TInverterLimits l;
    l.MaxDCCurrent = maxCurrent;
    l.MaxDCVoltage = maxVoltage;
    l.MinMPPVoltage = minMpp;
    l.MaxPVPower = maxPower;
    return l;
}

// ---------------------------------------------------------------------------------------
// Fitting range at the edges

struct RangeCase {
    const char* name;
    TModuleData module;
    TInverterLimits limits;
    TCheckTemperatures temperatures;
    std::optional<TCountRange> perString;
    int maxStrings;
};

const std::vector<RangeCase> kRangeCases = {
    // No temperature coefficients: Kailu10 = Kailu25 = 40 n, every MPP voltage 30 n.
    // 15 x 40 = 600 equals the maximum and 10 x 30 = 300 equals the minimum: both green.
    // 2 x 8.5 = 17 equals the current limit: green.
    {"EveryLimitMetExactly",
     module(250, 8.5, 40, 0, 30, 0),
     limits(17, 600, 300),
     {},
     {{10, 15}},
     2},
    // One module more or less falls out: 299.99 V needs one more module, 599.99 V one fewer.
    {"JustBelowTheLimits",
     module(250, 8.5, 40, 0, 30, 0),
     limits(16.99, 599.99, 300.01),
     {},
     {{11, 14}},
     1},
    // MPP voltage that never reaches the minimum within 200 modules (200 x 30 = 6000 V).
    {"MppNeverReachesTheMinimum",
     module(250, 8.5, 40, 0, 30, 0),
     limits(17, 100000, 6000.01),
     {},
     std::nullopt,
     2},
    // MPP voltage that falls with the number of modules: -700 mV/K x 45 K + 30 V < 0.
    {"MppFallingWithEachModule",
     module(250, 8.5, 40, -0.33, 30, -700),
     limits(17, 1000, 1),
     {},
     std::nullopt,
     2},
    // Open-circuit voltage of one module already over the maximum.
    {"OneModuleAlreadyOver",
     module(250, 8.5, 601, 0, 30, 0),
     limits(17, 600, 10),
     {},
     std::nullopt,
     2},
    // Short-circuit current of one module over the limit: no parallel string fits.
    {"OneStringAlreadyOverTheCurrent",
     module(250, 17.5, 40, 0, 30, 0),
     limits(17, 600, 300),
     {},
     {{10, 15}},
     0},
    // The worked example of the checks: 36 V, -0.33 %/K; 10 modules give 401.58 V at -10 degC,
    // 11 give 441.738 V; MPP 30 V, -118.8 mV/K: 10 modules give 246.54 V at 70 degC.
    {"CheckExample",
     module(250, 8.5, 36, -0.33, 30, -118.8),
     limits(8.5, 401.58, 246.54),
     {},
     {{10, 10}},
     1},
    // At -25 degC the same 10 modules reach 360 + 0.33 x 360 / 100 x 50 = 419.4 V: none fits
    // under 410 V, where -10 degC still allows 10.
    {"ColdSiteNarrowsTheRange",
     module(250, 8.5, 36, -0.33, 30, -118.8),
     limits(8.5, 410, 246.54),
     {-25, 70},
     std::nullopt,
     1},
    // A site that never passes 40 degC, 250 V minimum: its design temperatures add checks but
    // take none away, so the fixed 70 degC check still asks for 11 modules (10 give 246.54 V
    // there, 11 give 271.194 V). 24 x 36 V reach 963.792 V at -10 degC, 25 are over 1000 V.
    {"MildSiteKeepsTheFixedRange",
     module(250, 8.5, 36, -0.33, 30, -118.8),
     limits(8.5, 1000, 250),
     {-10, 40},
     {{11, 24}},
     1},
};

class FittingRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(FittingRange, MatchesTheChecksAtTheEdges) {
    const RangeCase& c = GetParam();
    const TStringFit fit = stringFit(c.module, c.limits, c.temperatures);
    EXPECT_EQ(fit.perString, c.perString);
    EXPECT_EQ(fit.maxStrings, c.maxStrings);
}

INSTANTIATE_TEST_SUITE_P(Edges, FittingRange, ::testing::ValuesIn(kRangeCases),
                         [](const auto& test) { return std::string(test.param.name); });

// The range runs from the smallest to the largest n whose string, checked as the page
// checks it, has five green voltage marks.
TEST(FittingRange, AgreesWithTheStringCheck) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> u(0, 1);
    for (int i = 0; i < 200; ++i) {
        const TModuleData m = module(100 + 300 * u(random), 3 + 9 * u(random), 20 + 40 * u(random),
                                     -0.5 * u(random), 15 + 35 * u(random), -200 * u(random));
        const TInverterLimits l = limits(10, 300 + 700 * u(random), 50 + 400 * u(random));
        std::optional<TCountRange> expected;
        for (int n = 1; n <= kLongestFitSearch; ++n) {
            TStringDesign s;
            s.Module = m;
            s.Strings = 1;
            s.PerString = n;
            computeString(s);
            bool green = true;
            // A row without a limit (no top of the MPP range here) gives no mark.
            for (const TComparison& cmp : compareString(s, l))
                if (cmp.which != scCurrent)
                    green = green && cmp.mark != cmWarning && cmp.mark != cmDanger;
            if (!green) continue;
            if (!expected) expected = TCountRange{n, n};
            expected->high = n;
        }
        EXPECT_EQ(perStringRange(m, l), expected) << "module " << i;
    }
}

TEST(CheckTemperatures, DefaultsGiveTheFixedFiguresToTheBit) {
    const TModuleData m = module(250, 8.5, 36.7, -0.31, 29.9, -117.3);
    for (int n : {1, 7, 13, 100}) {
        const TStringValues fixed = stringValues(m, 3, n);
        const TStringValues at = stringValuesAt(m, 3, n, {-10, 70});
        EXPECT_EQ(fixed.Kailu10, at.Kailu10);
        EXPECT_EQ(fixed.MPP70, at.MPP70);
        EXPECT_EQ(fixed.Power70, at.Power70);
    }
}

// ---------------------------------------------------------------------------------------
// Judging a model and ranking proposals

TEST(JudgeModel, WorstOfTheStringsInUseAndTheRatio) {
    TStringDesign a, b, none;
    a.Module = module(250, 8.5, 36, -0.33, 30, -118.8);
    a.Strings = 1;
    a.PerString = 10;  // 2500 W, 8.5 A, 401.58 V at -10 degC, 246.54 V MPP at 70 degC
    computeString(a);
    b = a;
    b.Strings = 2;  // 5000 W, 17 A
    computeString(b);
    const bool onlyA[3] = {true, false, false};
    const bool aAndB[3] = {true, true, false};
    const bool noString[3] = {false, false, false};
    // 3000 W for 2500 W: 120 %, a warning, while the string itself is green.
    const TModelJudgement ratioHigh = judgeModel(a, none, none, onlyA, limits(10, 600, 200, 3000));
    EXPECT_EQ(ratioHigh.mark, cmWarning);
    EXPECT_DOUBLE_EQ(*ratioHigh.ratio, 120);
    EXPECT_EQ(judgeModel(a, none, none, onlyA, limits(10, 600, 200, 2500)).mark, cmOk);
    // B's 17 A over 10 A warns although the ratio (7500 W for 7500 W) is green; on the
    // model's one input A and B draw 8.5 + 17 = 25.5 A, which is a danger.
    EXPECT_EQ(judgeModel(a, b, none, aAndB, limits(10, 600, 200, 7500)).mark, cmDanger);
    TStringDesign c = a;  // 8.5 A
    const bool aAndC[3] = {true, false, true};
    TInverterLimits twoInputs = limits(10, 600, 200, 5000);
    twoInputs.Inputs = 2;
    c.Input = 2;  // 8.5 A on each input: green
    EXPECT_EQ(judgeModel(a, none, c, aAndC, twoInputs).mark, cmOk);
    c.Input = 1;  // 17 A on input 1
    EXPECT_EQ(judgeModel(a, none, c, aAndC, twoInputs).mark, cmDanger);
    // 401.58 V over 400 V: danger outranks the warnings.
    EXPECT_EQ(judgeModel(a, b, none, aAndB, limits(10, 400, 200, 3000)).mark, cmDanger);
    const TModelJudgement nothing =
        judgeModel(none, none, none, noString, limits(10, 600, 200, 3000));
    EXPECT_EQ(nothing.mark, cmNone);
    EXPECT_FALSE(nothing.ratio);
}

TEST(Proposals, RankByRatioThenFewerModulesThenFewerStrings) {
    // 100 W modules, 2000 W inverter: 2000 / k % for k modules. Voltages allow 4 ... 20 per
    // string (10 V each, 200 V max, 40 V min), the current 3 strings (3 A each, 9 A max).
    const TModuleData m = module(100, 3, 10, 0, 10, 0);
    const TInverterLimits l = limits(9, 200, 40, 2000);
    TStringDesign none;
    std::vector<std::pair<int, int>> pairs;
    for (const TProposal& p : proposals(none, none, none, 0, m, l))
        pairs.emplace_back(p.strings, p.perString);
    // 20 modules (100 %), 21 (95.2 %), 19 (105.3 %), 22 (90.9 %), 24 (83.3 %); 18 give
    // 111.1 % and 26 give 76.9 %, both outside the band; 23 and 25 have no pair that fits.
    // Equal ratio and count: fewer parallel strings first.
    const std::vector<std::pair<int, int>> expected{{1, 20}, {2, 10}, {3, 7}, {1, 19},
                                                    {2, 11}, {2, 12}, {3, 8}};
    EXPECT_EQ(pairs, expected);
    EXPECT_EQ(proposals(none, none, none, 0, m, l, {}, 3).size(), 3u);
    EXPECT_DOUBLE_EQ(proposals(none, none, none, 0, m, l)[2].ratio, 2000.0 * 100 / 2100);
}

TEST(Proposals, CountTheOtherStringsAsTheyStand) {
    const TModuleData m = module(100, 3, 10, 0, 10, 0);
    const TInverterLimits l = limits(9, 200, 40, 2000);
    TStringDesign a, none;
    a.Module = module(250, 5, 30, 0, 25, 0);
    a.ModuleCount = 4;  // 1000 W already
    const auto list = proposals(a, none, none, 1, m, l);
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list[0].strings * list[0].perString, 10);
    EXPECT_DOUBLE_EQ(list[0].ratio, 100);
    // Proposals for A itself replace A's module and count.
    const TProposal forA = proposals(a, none, none, 0, m, l).at(0);
    EXPECT_EQ(forA.strings * forA.perString, 20);
}

TEST(ModuleSearch, FiltersAndRanksByDcAcThenEfficiency) {
    std::vector<TModuleData> list{module(100, 3, 10, 0, 10, 0), module(200, 3, 10, 0, 10, 0),
                                  module(300, 3, 10, 0, 10, 0), module(300, 3, 500, 0, 10, 0)};
    list[0].product_name = list[1].product_name = "A";
    list[2].product_name = list[3].product_name = "B";
    TInverterLimits l = limits(9, 200, 40, 2000);
    l.RatedACPower = 2000;
    using Bound = std::optional<double>;
    auto indices = [&](const std::string& maker, Bound minPower, Bound maxPower,
                       Bound minEfficiency = {}, Bound maxEfficiency = {}) {
        const TModuleFilter f{maker, minPower, maxPower, minEfficiency, maxEfficiency};
        std::vector<size_t> out;
        for (const auto& match : searchModules(list, l, f, 1.10)) out.push_back(match.index);
        return out;
    };
    // 22 x 100 W and 11 x 200 W meet 1.10 exactly, the 200 W module with twice the
    // efficiency first; 300 W modules come to 2100 W at best (1.05). The fourth module's
    // 500 V per module is over the maximum: never listed.
    EXPECT_EQ(indices("", {}, {}), (std::vector<size_t>{1, 0, 2}));
    EXPECT_EQ(indices("A", {}, {}), (std::vector<size_t>{1, 0}));
    EXPECT_EQ(indices("", 200.0, 300.0), (std::vector<size_t>{1, 2}));
    EXPECT_EQ(indices("B", {}, 299.0), (std::vector<size_t>{}));
    // 100 W on 1.63 m2 is 6.13 %, 200 W 12.27 %, 300 W 18.40 %; both ends included.
    EXPECT_EQ(indices("", {}, {}, 100 / 1.63 / 10), (std::vector<size_t>{1, 0, 2}));
    EXPECT_EQ(indices("", {}, {}, 10.0, 300 / 1.63 / 10), (std::vector<size_t>{1, 2}));
    const auto rows = searchModules(list, l, {}, 1.10);
    EXPECT_EQ(rows[2].best.modules(), 7);
    EXPECT_DOUBLE_EQ(rows[2].best.dcAc, 2100.0 / 2000);
    size_t calls = 0, last = 0;
    searchModules(list, l, {}, 1.10, [&](size_t done, size_t total) {
        ++calls;
        last = done;
        EXPECT_EQ(total, list.size());
    });
    EXPECT_GE(calls, 1u);
    EXPECT_EQ(last, list.size());
}

TEST(ModuleSearch, AloneSearchAgreesWithTheProposals) {
    // The alone search screens the voltages inline before its ratio arithmetic; its answer
    // is the first proposal of string A alone, module by module, design temperatures too.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> u(0, 1);
    std::vector<TModuleData> list;
    for (int i = 0; i < 300; ++i)
        list.push_back(module(50 + 400 * u(random), 2 + 10 * u(random), 15 + 40 * u(random),
                              -0.5 * u(random), 12 + 30 * u(random), -200 * u(random)));
    TInverterLimits l = limits(25, 600, 150, 5000);
    l.MaxMPPVoltage = 520;
    const TCheckTemperatures design{-25, 75};
    const auto found = searchModulesAlone(list, l, {}, design);
    size_t at = 0;
    TStringDesign none;
    for (size_t i = 0; i < list.size(); ++i) {
        const auto expected = proposals(none, none, none, 0, list[i], l, design, 1);
        if (expected.empty()) continue;
        ASSERT_LT(at, found.size());
        EXPECT_EQ(found[at].first, i);
        EXPECT_EQ(found[at].second, expected[0]) << i;
        ++at;
    }
    EXPECT_EQ(at, found.size());
    EXPECT_GT(found.size(), 20u);
}

// ---------------------------------------------------------------------------------------
// Layouts of the whole array

// CS3U-350P of the seed catalogue.
TModuleData cs3u350p() {
    TModuleData m = module(350.45, 9.51, 46.60, -0.2924, 39.20, -149.4);
    m.area = 1.920;
    return m;
}

// JUV-R4KTL: two inputs of 12 A, 550 V, MPP 200 ... 470 V, 4.4 kW PV, 4 kW AC.
TInverterLimits r4ktl(int inputs = 2, double current = 12) {
    TInverterLimits l = limits(current, 550, 200, 4400);
    l.MaxMPPVoltage = 470;
    l.Inputs = inputs;
    l.RatedACPower = 4000;
    return l;
}

// A layout as "p x n @ input" per string in use, "-" for one that is not.
std::string layoutText(const TLayout& layout) {
    std::string text;
    for (const TLayoutString& s : layout.string) {
        if (!text.empty()) text += ", ";
        text += s.inUse() ? std::to_string(s.strings) + "x" + std::to_string(s.perString) + "@" +
                                std::to_string(s.input)
                          : "-";
    }
    return text + " " + dcAcText(layout.dcAc);
}

struct LayoutCase {
    const char* name;
    TInverterLimits limits;
    double target;
    std::vector<std::string> expected;
};

// 7 ... 10 modules per string pass the voltages (MPP at 70 degC 32.5 V a module, 470 V at
// -10 degC at 10.6 modules); 12 ... 15 modules keep the power ratio in the band; one string
// draws 9.51 A, two 19.02 A.
const std::vector<LayoutCase> kLayoutCases = {
    // 12 and 13 modules (1.05, 1.14) have no layout: no string takes 12 or 13, and two take
    // 14 at least. Each input carries one string.
    {"TwoInputsOfTwelveAmperes",
     r4ktl(),
     1.10,
     {"1x7@1, 1x7@2, - 1.23", "1x7@1, 1x8@2, - 1.31", "1x8@1, 1x7@2, - 1.31"}},
    {"TargetNearerFifteen",
     r4ktl(),
     1.30,
     {"1x7@1, 1x8@2, - 1.31", "1x8@1, 1x7@2, - 1.31", "1x7@1, 1x7@2, - 1.23"}},
    // One input of 20 A carries two strings: one string of two, or two strings of one,
    // fewer strings in use first.
    {"OneInputOfTwentyAmperes",
     r4ktl(1, 20),
     1.10,
     {"2x7@1, -, - 1.23", "1x7@1, 1x7@1, - 1.23", "1x7@1, 1x8@1, - 1.31", "1x8@1, 1x7@1, - 1.31"}},
    // One input of 12 A takes one string: 10 modules at most, 3.5 kW, power ratio 126 %.
    {"OneInputOfTwelveAmperes", r4ktl(1, 12), 1.10, {}},
};

class LayoutSearchTable : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutSearchTable, ListsTheGreenLayoutsInRankOrder) {
    const LayoutCase& c = GetParam();
    std::vector<std::string> texts;
    for (TLayout& layout : layouts(cs3u350p(), c.limits, c.target)) {
        texts.push_back(layoutText(layout));
        // The strings on each input draw no more than it takes, and the checks agree.
        double current[3] = {0, 0, 0};
        for (const TLayoutString& s : layout.string)
            if (s.inUse()) current[s.input] += s.strings * 9.51;
        EXPECT_LE(current[1], c.limits.MaxDCCurrent) << texts.back();
        EXPECT_LE(current[2], c.limits.MaxDCCurrent) << texts.back();
        EXPECT_TRUE(layoutGreen(layout, cs3u350p(), c.limits)) << texts.back();
    }
    EXPECT_EQ(texts, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cs3u350pOnR4ktl, LayoutSearchTable, ::testing::ValuesIn(kLayoutCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(LayoutSearch, AtMostTenAndNothingWithoutRatedAcPower) {
    // A 100 kW inverter of one input: many layouts meet the target.
    TInverterLimits l = limits(200, 1000, 300, 110000);
    l.RatedACPower = 100000;
    const auto list = layouts(cs3u350p(), l, 1.10);
    ASSERT_EQ(list.size(), kMostProposals);
    // 110 kW / 350.45 W is 313.9 modules: 314 first, then 313, by their distance.
    EXPECT_EQ(list.front().modules(), 314);
    EXPECT_EQ(list.back().modules(), 314);
    for (std::size_t i = 1; i < list.size(); ++i)
        EXPECT_LE(list[i - 1].stringsInUse(), list[i].stringsInUse());
    EXPECT_EQ(layouts(cs3u350p(), l, 1.10, {}, 3).size(), 3u);
    l.RatedACPower = 0;
    EXPECT_TRUE(layouts(cs3u350p(), l, 1.10).empty());
}

TEST(LayoutSearch, AnAddedCheckRowRulesLayoutsOut) {
    // A made-up check holds the string power to 2,500 W: of 7 ... 8 modules a string, only
    // strings of 7 (2,453 W) stay; 7 + 8 is gone.
    const ScopedStringRow row({"Made-up power limit",
                               "W",
                               {"PA", "PB", "PC"},
                               TextPattern::General,
                               [](const TCheckInput& in) { return in.StringPower; },
                               [](const TInverterLimits&) { return std::optional<double>(2500); },
                               scCurrent,  // any check: the table numbers it after the others
                               {"MA", "MB", "MC"},
                               MarkRule::WarningAbove});
    std::vector<std::string> texts;
    for (const TLayout& layout : layouts(cs3u350p(), r4ktl(), 1.10))
        texts.push_back(layoutText(layout));
    EXPECT_EQ(texts, (std::vector<std::string>{"1x7@1, 1x7@2, - 1.23"}));
}

}  // namespace
}  // namespace juv
