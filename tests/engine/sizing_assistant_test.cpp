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
    // A site that never passes 40 degC, 250 V minimum: 10 modules give 282.18 V at 40 degC
    // and 270.3 V at the fixed 50 degC (246.54 V at 70 degC would need 11); 9 modules fail the
    // 50 degC check, which stays. 24 x 36 V reach 963.792 V at -10 degC, 25 are over 1000 V.
    {"MildSiteWidensTheRange",
     module(250, 8.5, 36, -0.33, 30, -118.8),
     limits(8.5, 1000, 250),
     {-10, 40},
     {{10, 24}},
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
            for (const TComparison& cmp : compareString(s, l))
                if (cmp.which != scCurrent) green = green && cmp.mark == cmOk;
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
    // B's 17 A over 10 A: a warning although the ratio (7500 W for 7500 W) is green.
    EXPECT_EQ(judgeModel(a, b, none, aAndB, limits(10, 600, 200, 7500)).mark, cmWarning);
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
    EXPECT_EQ(proposals(none, none, none, 0, m, l, 3).size(), 3u);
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

TEST(ModuleSearch, FiltersByMakerAndPowerBothEndsIncluded) {
    std::vector<TModuleData> list{module(100, 3, 10, 0, 10, 0), module(200, 3, 10, 0, 10, 0),
                                  module(300, 3, 10, 0, 10, 0), module(300, 3, 500, 0, 10, 0)};
    list[0].product_name = list[1].product_name = "A";
    list[2].product_name = list[3].product_name = "B";
    const TInverterLimits l = limits(9, 200, 40, 2000);
    auto indices = [&](const TModuleFilter& f) {
        std::vector<size_t> out;
        for (const auto& match : searchModules(list, l, f)) out.push_back(match.index);
        return out;
    };
    // The fourth module's 500 V per module is over the maximum: never listed.
    EXPECT_EQ(indices({}), (std::vector<size_t>{0, 1, 2}));
    EXPECT_EQ(indices({"A", {}, {}}), (std::vector<size_t>{0, 1}));
    EXPECT_EQ(indices({"", 200.0, 300.0}), (std::vector<size_t>{1, 2}));
    EXPECT_EQ(indices({"B", {}, 299.0}), (std::vector<size_t>{}));
    size_t calls = 0, last = 0;
    searchModules(list, l, {}, [&](size_t done, size_t total) {
        ++calls;
        last = done;
        EXPECT_EQ(total, list.size());
    });
    EXPECT_GE(calls, 1u);
    EXPECT_EQ(last, list.size());
}

}  // namespace
}  // namespace juv
