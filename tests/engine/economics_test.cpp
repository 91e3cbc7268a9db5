// Savings, payback and cash flow over the plant's lifetime.
#include "engine/economics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace juv {
namespace {

// The hand case: a yield of 5000 kWh, a price of 8000, every other input at its start
// (O&M 1.5 % = 120 a year, 0.30 a kWh rising 2 %, feed-in 0.08, 30 % used on site, 0.5 %
// degradation, 3 % discount, 20 years, 0.4 kg/kWh):
//   year 1:  E = 5000, S = 5000 (0.3 * 0.30 + 0.7 * 0.08) = 5000 * 0.146 = 730, C = 610,
//            cumulative -7390
//   year 2:  E = 5000 * 0.995 = 4975, price 0.306, S = 4975 (0.0918 + 0.056) = 735.305,
//            C = 615.305, cumulative -6774.695
//   year 12: E = 4731.772899, price 0.373012, C = 674.482119, cumulative -305.613476
//   year 13: E = 4708.114035, price 0.380473, C = 681.046815, cumulative 375.433339: payback 13
//   year 20: cumulative 5337.223467
//   NPV = -8000 + sum C / 1.03^k = 1829.417169;
//   LCOE = (8000 + sum 120 / 1.03^k) / sum E / 1.03^k = (8000 + 1785.2970) / 71305.5872
//        = 0.137230;
//   CO2 = sum E * 0.4 / 1000 = 95389.5197 * 0.0004 = 38.155808 t.
// No payback: a price of 20000 (O&M 300): cumulative -10262.776533 after 20 years.
// Zero discount: NPV is the last cumulative, LCOE = (8000 + 20 * 120) / 95389.5197 = 0.109027.
// Payback on the dot: 4000 kWh, 50 % on site at 0.25 and fed in at 0.125, no O&M, no rise, no
// degradation: C = 750 every year, so 7500 is paid back exactly in year 10 (cumulative 0);
// LCOE 7500 / 40000 = 0.1875; CO2 40000 * 0.4 / 1000 = 16 t.
TEST(Economics, Table) {
    struct Row {
        const char* name;
        TEconomics input;
        double yield, savings1;
        int payback;  // 0: none
        double npv, lcoe, co2, last;
    };
    TEconomics hand;
    hand.Investment = 8000;
    TEconomics dear = hand;
    dear.Investment = 20000;
    TEconomics undiscounted = hand;
    undiscounted.DiscountRate = 0;
    TEconomics flat;
    flat.Investment = 7500;
    flat.OperatingCost = 0;
    flat.ElectricityPrice = 0.25;
    flat.FeedInTariff = 0.125;
    flat.SelfConsumption = 50;
    flat.PriceIncrease = 0;
    flat.Degradation = 0;
    flat.DiscountRate = 0;
    flat.Lifetime = 10;
    const Row rows[] = {
        {"hand", hand, 5000, 730, 13, 1829.417169, 0.1372304, 38.155808, 5337.223467},
        {"no payback", dear, 5000, 730, 0, -12848.528306, 0.3430761, 38.155808, -10262.776533},
        {"zero discount", undiscounted, 5000, 730, 13, 5337.223467, 0.1090267, 38.155808,
         5337.223467},
        {"payback on the dot", flat, 4000, 750, 10, 0, 0.1875, 16, 0},
    };
    for (const Row& row : rows) {
        const EconomicsResult r = economics(row.input, row.yield);
        ASSERT_EQ(r.years.size(), static_cast<std::size_t>(row.input.Lifetime)) << row.name;
        EXPECT_NEAR(r.savingsYear1, row.savings1, 1e-9) << row.name;
        EXPECT_EQ(r.paybackYear.value_or(0), row.payback) << row.name;
        EXPECT_NEAR(r.netPresentValue, row.npv, 1e-6) << row.name;
        ASSERT_TRUE(r.costOfEnergy) << row.name;
        EXPECT_NEAR(*r.costOfEnergy, row.lcoe, 1e-7) << row.name;
        EXPECT_NEAR(r.co2Avoided, row.co2, 1e-6) << row.name;
        EXPECT_NEAR(r.years.back().cumulative, row.last, 1e-6) << row.name;
    }

    const EconomicsResult r = economics(hand, 5000);
    const EconomicsYear& y2 = r.years[1];
    EXPECT_EQ(y2.year, 2);
    EXPECT_NEAR(y2.energy, 4975, 1e-9);
    EXPECT_NEAR(y2.price, 0.306, 1e-12);
    EXPECT_NEAR(y2.savings, 735.305, 1e-9);
    EXPECT_NEAR(y2.operating, 120, 1e-12);
    EXPECT_NEAR(y2.cashFlow, 615.305, 1e-9);
    EXPECT_NEAR(y2.cumulative, -6774.695, 1e-9);
    EXPECT_NEAR(r.years[11].cumulative, -305.613476, 1e-6);
    EXPECT_NEAR(r.years[12].cumulative, 375.433339, 1e-6);
}

// A plant without energy has no cost of energy and no payback; a plant given away pays back
// in its first year.
TEST(Economics, EdgesOfTheYield) {
    TEconomics e;
    e.Investment = 8000;
    const EconomicsResult none = economics(e, 0);
    EXPECT_FALSE(none.costOfEnergy);
    EXPECT_FALSE(none.paybackYear);
    EXPECT_NEAR(none.years.back().cumulative, -8000 - 20 * 120, 1e-9);
    EXPECT_EQ(economicsTexts(none).costOfEnergy, "");

    e.Investment = 0;
    EXPECT_EQ(economics(e, 5000).paybackYear, 1);
}

// Inputs outside their ranges count at the limit; not a number counts at the start value.
TEST(Economics, InputsOutsideTheirRanges) {
    TEconomics e;
    e.Investment = 8000;
    EXPECT_TRUE(withinRanges(e));
    TEconomics wild = e;
    wild.Lifetime = 1000;
    wild.DiscountRate = -50;
    wild.ElectricityPrice = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(withinRanges(wild));
    TEconomics tamed = e;
    tamed.Lifetime = 40;
    tamed.DiscountRate = -5;
    const EconomicsResult a = economics(wild, 5000), b = economics(tamed, 5000);
    ASSERT_EQ(a.years.size(), 40u);
    EXPECT_EQ(a.netPresentValue, b.netPresentValue);
    wild.Lifetime = 0;
    EXPECT_EQ(economics(wild, 5000).years.size(), 1u);

    const struct {
        const char* currency;
        bool valid;
    } currencies[] = {{"EUR", true},       {"€", true},         {"元", true},
                      {"CHF 1234", true},  {"", false},         {"123456789", false},
                      {"\xE2\x82", false}, {"\xC0\xAF", false}, {"EU\nR", false}};
    for (const auto& c : currencies) EXPECT_EQ(validCurrency(c.currency), c.valid) << c.currency;
}

// The texts of the hand case: whole amounts, 0.000 a kWh, 0.0 t; no payback in words.
TEST(Economics, Texts) {
    TEconomics e;
    e.Investment = 8000;
    EconomicsTexts t = economicsTexts(economics(e, 5000));
    EXPECT_EQ(t.savingsYear1, "730");
    EXPECT_EQ(t.paybackYear, "13");
    EXPECT_EQ(t.netPresentValue, "1829");
    EXPECT_EQ(t.costOfEnergy, "0.137");
    EXPECT_EQ(t.co2Avoided, "38.2");
    ASSERT_EQ(t.cumulative.size(), 20u);
    EXPECT_EQ(t.cumulative[0], "-7390");
    EXPECT_EQ(t.cumulative[11], "-306");
    EXPECT_EQ(t.cumulative[19], "5337");

    e.Investment = 20000;
    t = economicsTexts(economics(e, 5000));
    EXPECT_EQ(t.paybackYear, "not within the lifetime");
    EXPECT_EQ(t.netPresentValue, "-12849");
}

}  // namespace
}  // namespace juv
