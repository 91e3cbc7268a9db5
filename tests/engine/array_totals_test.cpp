/*
 * Tests the array totals of a design with three strings and their energy sums. `arrayTotals` adds
 * up module count, power, area and Power70 over strings A, B and C. When inverter limits are
 * given, it also forms the ratio MaxPVPower / TotalPower * 100, and `powerRatioMark` judges that
 * ratio against the band 80 to 110. `KKK` scales a site's monthly energy by a string's temperature
 * coefficient. `yearlyEnergy`, `yearlyYield` and `monthlyYield` turn string power and energy into
 * the plant's yield. The yield functions read each string's stored `YearlyEnergy`, so it must be
 * set first.
 */
#include "engine/array_totals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace juv {
namespace {

// Builds a string design with only module count, module power, area and Power70 set, leaving
// everything else at its default. Power70 defaults to 0, which is why most cases expect an
// ArrayPower70 of 0.
TStringDesign stringOf(int moduleCount, double power, double area, double power70 = 0) {
    TStringDesign s;
    s.ModuleCount = moduleCount;
    s.Module.power = power;
    s.Module.area = area;
    s.Power70 = power70;
    return s;
}

// ---------------------------------------------------------------------------------------
// Array totals

struct TotalsCase {
    // Becomes the suffix of the instantiated test's name.
    const char* name;
    TStringDesign a, b, c;
    // Fed in as the inverter's MaxPVPower, the numerator of the ratio.
    double maxPVPower;
    int moduleCount;
    double totalPower, totalArea;  // exact
    double ratio;                  // shown with "0.00"
    TCheckMark mark;
    // The expected sum of the strings' Power70, for example 1500 + 600 = 2100.
    double arrayPower70;
};

// A ratio from 80 to 110 inclusive earns `cmOk`; anything outside earns `cmWarning`.
const std::vector<TotalsCase> kTotalsCases = {
    // 14 x 250 W = 3500 W; 3300 / 3500 * 100 = 94.2857 (shown 94.29); area 14 * 1.6 = 22.4
    {"FourteenModulesOf250", stringOf(14, 250, 1.6, 2000), stringOf(0, 0, 0), stringOf(0, 0, 0),
     3300, 14, 3500, 22.4, 94.2857, cmOk, 2000},
    // A 10 x 250 + B 4 x 200 = 3300 W, C unused whatever its module; 3300 / 3300 = 100 %
    // area 10 * 1.6 + 4 * 1.25 = 21; Power70 1500 + 600 = 2100
    {"TwoStringsInUse", stringOf(10, 250, 1.6, 1500), stringOf(4, 200, 1.25, 600),
     stringOf(0, 300, 2.0), 3300, 14, 3300, 21, 100, cmOk, 2100},
    // ends of the band reached with whole watts: 2800 / 3500 = 80 %, 3850 / 3500 = 110 %
    {"RatioAtLowerEnd", stringOf(14, 250, 1.6), stringOf(0, 0, 0), stringOf(0, 0, 0), 2800, 14,
     3500, 22.4, 80, cmOk, 0},
    {"RatioAtUpperEnd", stringOf(14, 250, 1.6), stringOf(0, 0, 0), stringOf(0, 0, 0), 3850, 14,
     3500, 22.4, 110, cmOk, 0},
    // 1000 W of modules behind a 3300 W inverter: 330 %
    {"InverterFarTooLarge", stringOf(2, 250, 1.6), stringOf(1, 250, 1.6), stringOf(1, 250, 1.6),
     3300, 4, 1000, 6.4, 330, cmWarning, 0},
    // 5000 W: 66 %
    {"InverterTooSmall", stringOf(20, 250, 1.6), stringOf(0, 0, 0), stringOf(0, 0, 0), 3300, 20,
     5000, 32, 66, cmWarning, 0},
};

class ArrayTotalsTest : public ::testing::TestWithParam<TotalsCase> {};

TEST_P(ArrayTotalsTest, TotalsRatioAndMark) {
    const TotalsCase& c = GetParam();
    TInverterLimits limits;
    limits.MaxPVPower = c.maxPVPower;
    const TArrayTotals t = arrayTotals(c.a, c.b, c.c, limits);
    EXPECT_EQ(t.TotalModuleCount, c.moduleCount);
    EXPECT_EQ(t.TotalPower, c.totalPower);
    // Area is compared with a tolerance because sums such as 14 * 1.6 are not exact in binary,
    // while count and power are whole watts and compared exactly.
    EXPECT_NEAR(t.TotalArea, c.totalArea, 1e-9);
    ASSERT_TRUE(t.PowerRatio.has_value());
    // The tolerance only absorbs the four decimals of the expected value: 3300 / 3500 * 100 =
    // 94.285714..., which differs from 94.2857 by about 0.000014.
    EXPECT_NEAR(*t.PowerRatio, c.ratio, 0.00005);
    EXPECT_EQ(t.RatioMark, c.mark);
    EXPECT_EQ(t.ArrayPower70, c.arrayPower70);
}

// Names each instance after its case, for example .../FourteenModulesOf250.
INSTANTIATE_TEST_SUITE_P(Cases, ArrayTotalsTest, ::testing::ValuesIn(kTotalsCases),
                         [](const auto& test) { return std::string(test.param.name); });

// At the band ends the ratio must be exactly 110 and 80, so the mark there does not rest on
// rounding. The `{}` arguments are default strings B and C.
TEST(ArrayTotals, RatioAtTheBandEndsIsExact) {
    TInverterLimits limits;
    limits.MaxPVPower = 3850;
    EXPECT_EQ(arrayTotals(stringOf(14, 250, 1.6), {}, {}, limits).PowerRatio, 110.0);
    limits.MaxPVPower = 2800;
    EXPECT_EQ(arrayTotals(stringOf(14, 250, 1.6), {}, {}, limits).PowerRatio, 80.0);
}

// Modules of power 0 give no ratio rather than inf or nan, and no mark.
TEST(ArrayTotals, NoRatioWithoutPower) {
    TInverterLimits limits;
    limits.MaxPVPower = 3300;
    // A has 10 modules of 0 W, and B has 250 W modules but none counted. So power is 0 while the
    // area 10 * 1.6 = 16 still counts.
    const TArrayTotals t = arrayTotals(stringOf(10, 0, 1.6), stringOf(0, 250, 1.6), {}, limits);
    EXPECT_EQ(t.TotalModuleCount, 10);
    EXPECT_EQ(t.TotalPower, 0);
    EXPECT_EQ(t.TotalArea, 16);
    EXPECT_FALSE(t.PowerRatio.has_value());
    EXPECT_EQ(t.RatioMark, cmNone);
}

// Without the inverter's data sheet the totals stand, but there is no ratio to judge.
TEST(ArrayTotals, NoRatioWithoutInverterData) {
    TInverterLimits limits;
    limits.MaxPVPower = 3300;
    const TStringDesign a = stringOf(10, 250, 1.6, 1500), b = stringOf(4, 200, 1.25, 600);
    const TArrayTotals with = arrayTotals(a, b, {}, limits);
    // Called without inverter limits: the ratio is absent, and every total must match the call
    // that had them.
    const TArrayTotals without = arrayTotals(a, b, {});
    ASSERT_TRUE(with.PowerRatio.has_value());
    EXPECT_FALSE(without.PowerRatio.has_value());
    EXPECT_EQ(without.RatioMark, cmNone);
    EXPECT_EQ(without.TotalModuleCount, with.TotalModuleCount);
    EXPECT_EQ(without.TotalPower, with.TotalPower);
    EXPECT_EQ(without.TotalArea, with.TotalArea);
    EXPECT_EQ(without.ArrayPower70, with.ArrayPower70);
}

struct BandCase {
    double ratio;
    TCheckMark mark;
};

// Both band ends belong to the band: 80 and 110 are `cmOk`, while 79.99 and 110.01 already warn.
TEST(ArrayTotals, RatioBand) {
    const std::vector<BandCase> cases = {
        {80, cmOk},          {110, cmOk},    {94.29, cmOk},     {79.99, cmWarning},
        {110.01, cmWarning}, {0, cmWarning}, {1000, cmWarning},
    };
    for (const BandCase& c : cases) {
        EXPECT_EQ(powerRatioMark(c.ratio), c.mark) << c.ratio;
    }
    // No ratio means no judgement at all, not a warning.
    EXPECT_EQ(powerRatioMark(std::nullopt), cmNone);
}

// ---------------------------------------------------------------------------------------
// String energy

constexpr std::array<double, 12> kMonthEnergy = {50,  60,  80,  100, 120, 130,
                                                 140, 130, 100, 80,  60,  50};  // sum 1100
// Temperatures in degC for January to December, indexed 0 to 11 like the energies.
constexpr std::array<double, 12> kMonthTemp = {-10, -5, 0, 5, 10, 15, 20, 20, 15, 10, 5, 0};

struct EnergyCase {
    const char* name;
    // Percent per degC: -0.33 gives a factor of 1 - 0.0033 * t, and 0 leaves the energy unchanged.
    double coefficient;
    std::array<double, 12> monthly;
    // Expected `SpecificEnergy`, which is the sum of the twelve monthly values.
    double specific;
};

// Each month is the site energy times its factor, for example January 50 * 1.033 = 51.65 and July
// 140 * 0.934 = 130.76.
const std::vector<EnergyCase> kEnergyCases = {
    // factor 1 - 0.0033 * t: -10 -> 1.033, -5 -> 1.0165, 0 -> 1, 5 -> 0.9835, 10 -> 0.967,
    // 15 -> 0.9505, 20 -> 0.934; sum 1064.195
    {"NegativeCoefficient",
     -0.33,
     {51.65, 60.99, 80, 98.35, 116.04, 123.565, 130.76, 121.42, 95.05, 77.36, 59.01, 50},
     1064.195},
    // unused string: coefficient 0 leaves the site's energy as it is
    {"NoCoefficient", 0, kMonthEnergy, 1100},
    // a positive coefficient gains above 0 degC: factor 1 + 0.005 * t
    // -10 -> 0.95, -5 -> 0.975, 5 -> 1.025, 10 -> 1.05, 15 -> 1.075, 20 -> 1.1; sum 1154.25
    {"PositiveCoefficient",
     0.5,
     {47.5, 58.5, 80, 102.5, 126, 139.75, 154, 143, 107.5, 84, 61.5, 50},
     1154.25},
};

class StringEnergyTest : public ::testing::TestWithParam<EnergyCase> {};

TEST_P(StringEnergyTest, MonthlyAndSpecificEnergy) {
    const EnergyCase& c = GetParam();
    TStringDesign s;
    s.EnergyCoefficient = c.coefficient;
    s.SpecificEnergy = 999;  // from an earlier run; must not carry over
    s.MonthlyEnergy.fill(999);
    // Overwrites both `MonthlyEnergy` and `SpecificEnergy` from the coefficient, the temperatures
    // and the site energy.
    KKK(s, kMonthTemp, kMonthEnergy);
    for (std::size_t m = 0; m < 12; ++m) {
        EXPECT_NEAR(s.MonthlyEnergy[m], c.monthly[m], 1e-9) << "month " << m + 1;
    }
    EXPECT_NEAR(s.SpecificEnergy, c.specific, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cases, StringEnergyTest, ::testing::ValuesIn(kEnergyCases),
                         [](const auto& test) { return std::string(test.param.name); });

// Only July is warm here, so the check isolates one factor while January at 0 degC stays at
// exactly 1.
TEST(StringEnergy, TwentyDegreesWithMinus033) {
    TStringDesign s;
    s.EnergyCoefficient = -0.33;
    std::array<double, 12> temp{};
    temp[6] = 20;
    std::array<double, 12> energy;
    energy.fill(1);
    KKK(s, temp, energy);
    EXPECT_NEAR(s.MonthlyEnergy[6], 0.934, 1e-12);  // 1 - 0.33 / 100 * 20
    EXPECT_EQ(s.MonthlyEnergy[0], 1);               // at 0 degC unchanged
}

// Yearly energy is string power in kW times specific energy, so an unused string with power 0
// yields 0. The yield is the sum of the three stored values times the given factor.
TEST(StringEnergy, YearlyEnergyAndYield) {
    TStringDesign a, b, c;
    a.StringPower = 3500;
    a.SpecificEnergy = 1200;
    b.StringPower = 1000;
    b.SpecificEnergy = 1200;
    c.StringPower = 0;  // unused
    c.SpecificEnergy = 1100;
    a.YearlyEnergy = yearlyEnergy(a);
    b.YearlyEnergy = yearlyEnergy(b);
    c.YearlyEnergy = yearlyEnergy(c);
    EXPECT_EQ(a.YearlyEnergy, 4200);  // 3500 * 1200 / 1000
    EXPECT_EQ(b.YearlyEnergy, 1200);
    EXPECT_EQ(c.YearlyEnergy, 0);
    EXPECT_NEAR(yearlyYield(a, b, c, 0.97), 5238.0, 0.05);  // (4200 + 1200) * 0.97
    // the other strings count with what they last stored
    c.YearlyEnergy = 600;
    EXPECT_NEAR(yearlyYield(a, b, c, 0.97), 5820.0, 0.05);  // 6000 * 0.97
}

// Each month is the sum of string power in kW times that string's monthly energy, times the
// factor. C has power 0, so its months of 500 add nothing.
TEST(StringEnergy, MonthlyYieldOfThePlantAddsUpToTheYearlyYield) {
    TStringDesign a, b, c;
    a.StringPower = 2000;
    a.EnergyCoefficient = -0.33;
    KKK(a, kMonthTemp, kMonthEnergy);
    b.StringPower = 1000;
    KKK(b, kMonthTemp, kMonthEnergy);  // coefficient 0: the site's energy
    c.StringPower = 0;                 // unused: adds nothing, whatever its months hold
    c.MonthlyEnergy.fill(500);
    // `YearlyEnergy` is stored before `yearlyYield` is called, because `yearlyYield` reads the
    // stored values rather than recomputing them.
    for (TStringDesign* s : {&a, &b, &c}) s->YearlyEnergy = yearlyEnergy(*s);

    const std::array<double, 12> months = monthlyYield(a, b, c, 0.9);
    // January: (2 * 51.65 + 1 * 50) * 0.9 = 137.97; July: (2 * 130.76 + 140) * 0.9 = 361.368
    EXPECT_NEAR(months[0], 137.97, 1e-9);
    EXPECT_NEAR(months[6], 361.368, 1e-9);
    // The twelve monthly yields must sum to the yearly yield, because each string's
    // `SpecificEnergy` is the sum of its months.
    double sum = 0;
    for (const double m : months) sum += m;
    // (2 * 1064.195 + 1100) * 0.9 = 2905.551
    EXPECT_NEAR(sum, yearlyYield(a, b, c, 0.9), 1e-9);
    EXPECT_NEAR(sum, 2905.551, 1e-9);
}

}  // namespace
}  // namespace juv
