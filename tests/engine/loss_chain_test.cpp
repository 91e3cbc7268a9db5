// The loss chain stage by stage. The hand design is a plane of three made-up steps, so that
// every figure can be followed on paper; the sites are Perth and Berlin of the seed catalogue
// in the sky model, their figures from a separate script of the same formulas.
#include "engine/loss_chain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "engine/sky_model.h"

namespace juv {
namespace {

constexpr double kPerthLatitude = -31.9522;
const MonthValues kPerth = {261.9, 210.8, 186.6, 131.4, 98.0,  79.8,
                            89.0,  116.2, 153.0, 203.4, 232.5, 263.5};
constexpr double kBerlinLatitude = 52.5244;
const MonthValues kBerlin = {24.5,  41.4,  74.7, 112.5, 147.9, 144.0,
                             147.9, 129.6, 82.8, 49.9,  25.5,  18.9};

TSiteClimate siteAt(double latitude, const MonthValues& monthly) {
    TSiteClimate site;
    site.latitude = latitude;
    site.monthly = monthly;
    return site;
}

struct HandStep {
    std::size_t month;
    double omega, cosIncidence, beam, diffuse, ground;
};

// A plane that has only the given steps; June has 30 days and 20 degC, January 31 days and
// -5 degC.
sky::PlaneYear handPlane(std::initializer_list<HandStep> steps) {
    sky::PlaneYear year;
    for (std::size_t m = 0; m < 12; ++m) year[m].days = sky::kMonthDays[m];
    year[5].temperature = 20;
    year[0].temperature = -5;
    for (const HandStep& s : steps) {
        sky::PlaneMonth& month = year[s.month];
        month.steps[static_cast<std::size_t>(month.count++)] = {s.omega, s.cosIncidence, s.beam,
                                                                s.diffuse, s.ground};
    }
    return year;
}

// The hand design: one string of 12 modules of 250 W (3000 W), MPP_V 30 V, mpp_mx
// -120 mV/K, so gamma = -120 / (10 * 30) = -0.4 %/K; "Free-standing" (NOCT 45, so
// (45 - 20) / 800 = 0.03125 K per W/m2); the dialog's default losses; DC cables 1 %, AC
// cable 0.5 %; an inverter of 1.5 kW AC with a Euro efficiency of 0.95, so
// Pdc0 = 1500 / 0.95 = 1578.947 W.
LossChainInput handDesign() {
    LossChainInput in;
    in.planes.push_back(handPlane({{5, 45, 0.8, 0.25, 0.1, 0.01},
                                   {5, -82.5, -0.1, 0.02, 0.03, 0.002},
                                   {0, 0, 0.5, 0.05, 0.05, 0.005}}));
    TModuleData module;
    module.MPP_V = 30;
    module.mpp_mx = -120;
    in.strings = {{3000, powerCoefficient(module), 0}};
    in.inverter = {1.5, 0.95};
    in.losses.Mounting = MountingKind::FreeStanding;
    in.dcCable = 0.01;
    in.acCable = 0.005;
    return in;
}

// The hand design's three steps:
//   June, omega 45 (15:00): Beff = 0.25 (1 - 0.05 (1/0.8 - 1)) = 0.246875;
//     G = (0.246875 + 0.95 * 0.1 + 0.85 * 0.01) * 2000 = 700.75 W/m2;
//     Ta = 20 + 4 cos 0 = 24; Tc = 24 + 0.03125 * 700.75 = 45.8984;
//     Pstring = 3000 * 0.70075 * (1 - 0.004 * 20.8984) = 1926.515 W;
//     DC: x 0.98 x 0.98 x 0.995 x 0.985 x 0.99 x 0.99 = 1777.2735 W; z = 1.125607,
//     eta = 0.95 / 0.9637 (-0.0162 z - 0.0059 / z + 0.9858) = 0.948643, Pe = 1685.998 W,
//     Pac = 1500 W (clipped); AC: x 0.995 x 0.97 = 1447.725 W.
//   June, omega -82.5, cos theta -0.1: the beam is lost; G = (0.95 * 0.03 + 0.85 * 0.002)
//     * 2000 = 60.4; Ta = 20 + 4 cos(-127.5) = 17.565, Tc = 19.4525; Pstring = 185.2209;
//     Pdc = 170.8723, z = 0.108219, eta = 0.916314, Pe = Pac = 156.5726; out 151.1161 W.
//   January, omega 0, Tm -5: Beff = 0.05 * 0.95; G = 198.5; Ta = -5 + 4 cos(-45) = -2.1716,
//     Tc = 4.0316; Pstring = 645.4468 (more than 595.5 at 25 degC); Pdc = 595.4459,
//     z = 0.377116, eta = 0.950341, Pe = Pac = 565.8765; out 546.1557 W.
//   Energy: June steps x 30 x 0.5 h, January x 31 x 0.5 h, / 1000.
//   STC: 3000 * (0.36 + 0.052) * 2 * 15 + 3000 * 0.105 * 2 * 15.5 = 37080 + 9765 Wh.
TEST(LossChain, HandDesignEveryStage) {
    const LossChainResult r = lossChain(handDesign());
    const struct {
        const char* name;
        double energy;  // [kWh]
    } rows[] = {{"Irradiation at STC", 46.845000},
                {"Reflection", 43.482000},
                {"Temperature", 41.680465},
                {"Soiling", 40.846855},
                {"Shading", 40.846855},
                {"Snow", 40.846855},
                {"Mismatch", 40.029918},
                {"Connections", 39.829769},
                {"Light-induced degradation", 39.232322},
                {"Nameplate", 38.839999},
                {"Age", 38.839999},
                {"DC cables", 38.451599},
                {"Inverter efficiency", 36.409650},
                {"Inverter power limit", 33.619676},
                {"AC cable", 33.451578},
                {"Availability", 32.448030}};
    ASSERT_EQ(r.diagram.size(), std::size(rows));
    double previous = 0;
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(r.diagram[i].name, rows[i].name);
        EXPECT_NEAR(r.diagram[i].energy, rows[i].energy, 1e-6) << rows[i].name;
        EXPECT_NEAR(r.diagram[i].change, i == 0 ? 0.0 : rows[i].energy - previous, 1e-6)
            << rows[i].name;
        previous = rows[i].energy;
    }
    EXPECT_DOUBLE_EQ(r.yield, r.diagram.back().energy);
    // June 23.982616, January 8.465414, the other months nothing.
    EXPECT_NEAR(r.monthlyEnergy[5], 23.982616, 1e-6);
    EXPECT_NEAR(r.monthlyEnergy[0], 8.465414, 1e-6);
    EXPECT_NEAR(std::accumulate(r.monthlyEnergy.begin(), r.monthlyEnergy.end(), 0.0), r.yield,
                1e-9);
    // June 30 * (0.36 + 0.052) = 12.36, January 31 * 0.105 = 3.255 kWh/m2.
    EXPECT_NEAR(r.monthlyIrradiation[5], 12.36, 1e-12);
    EXPECT_NEAR(r.monthlyIrradiation[0], 3.255, 1e-12);
    // 32.448030 / 46.845 = 69.2668 %; 32.448030 / 3 kWp = 10.8160 kWh/kWp. The one string
    // carries everything after the DC losses.
    ASSERT_TRUE(r.performanceRatio && r.specificYield);
    EXPECT_NEAR(*r.performanceRatio, 69.266795, 1e-5);
    EXPECT_NEAR(*r.specificYield, 10.816010, 1e-5);
    ASSERT_EQ(r.stringEnergy.size(), 1u);
    EXPECT_NEAR(r.stringEnergy[0], 38.451599, 1e-6);

    const LossChainTexts t = lossChainTexts(r);
    EXPECT_EQ(t.yield, "32.4");
    EXPECT_EQ(t.performanceRatio, "69.3%");
    EXPECT_EQ(t.specificYield, "11");
    ASSERT_EQ(t.diagram.size(), 16u);
    EXPECT_EQ(t.diagram[0], std::make_pair(std::string("Irradiation at STC"), std::string("46.8")));
    EXPECT_EQ(t.diagram[13].second, "33.6");
}

// One step of each kind, alone on the plane (June, 30 days, Tm 20), the design otherwise the
// hand design's: the entry of the stage that the row is about [kWh].
//   Reflection, 3000 W, G [W/m2] x 3000 / 1000 x 15 h / 1000:
//     cos theta 1: no loss, G = (0.3 + 0.095 + 0.0085) * 2000 = 807 -> 36.315
//     cos theta 0.5: Beff = 0.3 * 0.95 = 0.285, G = 777 -> 34.965
//     cos theta 0.04 (grazing, 1 - 0.05 * 24 < 0): beam lost, G = 207 -> 9.315
//     cos theta 0: beam lost -> 9.315
TEST(LossChain, ReflectionByIncidence) {
    const struct {
        double cosIncidence, energy;
    } rows[] = {{1, 36.315}, {0.5, 34.965}, {0.04, 9.315}, {0, 9.315}};
    for (const auto& row : rows) {
        LossChainInput in = handDesign();
        in.planes = {handPlane({{5, 45, row.cosIncidence, 0.3, 0.1, 0.01}})};
        const LossChainResult r = lossChain(in);
        EXPECT_NEAR(r.diagram[0].energy, 3000 * 0.41 * 2 * 15 / 1000, 1e-9);
        EXPECT_NEAR(r.diagram[1].energy, row.energy, 1e-9) << row.cosIncidence;
    }
}

// Cell temperature by mounting and month temperature: June, omega 45 (Ta = Tm + 4), G = 807
// as above, gamma -0.4 %/K, Temperature entry = 36.315 (1 - 0.004 (Tc - 25)):
//   Free-standing 45, Tm 20:  Tc = 24 + 25/800 * 807 = 49.21875 -> 32.796984
//   Roof with gap 49, Tm 20:  Tc = 24 + 29/800 * 807 = 53.25375 -> 32.210860
//   Roof-integrated 58, Tm 20: Tc = 24 + 38/800 * 807 = 62.3325 -> 30.892081
//   Free-standing, site's own June -20: Tc = 9.21875 -> 38.607384 (a gain on 36.315)
TEST(LossChain, CellTemperatureByMountingAndSiteTemperatures) {
    const struct {
        MountingKind mounting;
        std::optional<double> june;
        double energy;
    } rows[] = {{MountingKind::FreeStanding, {}, 32.796984},
                {MountingKind::RoofWithGap, {}, 32.210860},
                {MountingKind::RoofIntegrated, {}, 30.892081},
                {MountingKind::FreeStanding, -20.0, 38.607384}};
    for (const auto& row : rows) {
        LossChainInput in = handDesign();
        in.planes = {handPlane({{5, 45, 1, 0.3, 0.1, 0.01}})};
        in.losses.Mounting = row.mounting;
        if (row.june) {
            in.siteTemperatures = MonthValues{};
            (*in.siteTemperatures)[5] = *row.june;
        }
        const LossChainResult r = lossChain(in);
        EXPECT_NEAR(r.diagram[2].energy, row.energy, 1e-6) << mountingName(row.mounting);
        EXPECT_EQ(r.diagram[2].change > 0, row.june.has_value());
    }
}

// The inverter on one June step (15 h of it): Pdc0 = Pac0 / 0.95; Pdc after the DC losses:
//   Pac0 1500 W, Pdc 1777.2735 (the hand design's step, 26.659101 kWh): Pe 1685.998,
//     Pac 1500 -> 25.289973, 22.5 kWh.
//   Pac0 3000 W: z = 0.562803, eta = 0.95/0.9637 (-0.0162 z - 0.0059/z + 0.9858) = 0.952464,
//     Pe = Pac = 1692.7887 -> 25.391830 both.
//   Pac0 0 (no data sheet): nothing leaves the inverter.
TEST(LossChain, InverterPartLoadAndPowerLimit) {
    const struct {
        double acPower, efficiency, limit;  // [kW], entries [kWh]
    } rows[] = {{1.5, 25.289973, 22.5}, {3.0, 25.391830, 25.391830}, {0, 0, 0}};
    for (const auto& row : rows) {
        LossChainInput in = handDesign();
        in.planes = {handPlane({{5, 45, 0.8, 0.25, 0.1, 0.01}})};
        in.inverter.acPower = row.acPower;
        const LossChainResult r = lossChain(in);
        EXPECT_NEAR(r.diagram[11].energy, 26.659101, 1e-6);
        EXPECT_NEAR(r.diagram[12].energy, row.efficiency, 1e-6) << row.acPower;
        EXPECT_NEAR(r.diagram[13].energy, row.limit, 1e-6) << row.acPower;
        EXPECT_NEAR(r.yield, row.limit * 0.995 * 0.97, 1e-6) << row.acPower;
    }
}

// Every loss at 0 and no cables: the DC entries equal the Temperature entry and the AC ones
// the inverter's; every loss at 100 %: nothing is left after soiling, and nothing is left
// to clip or to lose later.
TEST(LossChain, LossPercentagesAtTheirLimits) {
    LossChainInput in = handDesign();
    in.losses = {MountingKind::FreeStanding, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    in.dcCable = in.acCable = 0;
    LossChainResult r = lossChain(in);
    for (std::size_t i = 3; i <= 11; ++i)
        EXPECT_DOUBLE_EQ(r.diagram[i].energy, r.diagram[2].energy);
    EXPECT_DOUBLE_EQ(r.yield, r.diagram[13].energy);

    in.losses = {MountingKind::FreeStanding, 100, 100, 100, 100, 100, 100, 100, 100, 100};
    r = lossChain(in);
    EXPECT_GT(r.diagram[2].energy, 0);
    for (std::size_t i = 3; i < 16; ++i) EXPECT_EQ(r.diagram[i].energy, 0) << r.diagram[i].name;
    ASSERT_TRUE(r.performanceRatio);
    EXPECT_EQ(*r.performanceRatio, 0);
}

// No string in use: every entry 0, and neither ratio is a number.
TEST(LossChain, NoStringHasNoRatios) {
    LossChainInput in = handDesign();
    in.strings.clear();
    const LossChainResult r = lossChain(in);
    for (const LossEntry& e : r.diagram) EXPECT_EQ(e.energy, 0) << e.name;
    EXPECT_FALSE(r.performanceRatio);
    EXPECT_FALSE(r.specificYield);
    const LossChainTexts t = lossChainTexts(r);
    EXPECT_EQ(t.yield, "0.0");
    EXPECT_EQ(t.performanceRatio, "");
    EXPECT_EQ(t.specificYield, "");
}

// Perth in the sky model, tilt 30 facing north (azimuth 180), its own temperature curve;
// 6000 W (gamma -0.4 %/K) on "Roof with gap", default losses, no cables, Euro 0.96:
//   on 3 kW (DC/AC 2): Inverter efficiency 10970.776, Inverter power limit 9245.349 kWh
//     (1725.427 kWh clipped), yield 8967.989, PR 68.99 %;
//   on 6 kW (DC/AC 1): Inverter efficiency = limit 10994.686, yield 10664.845.
//   Both: Irradiation at STC 12999.040 (2166.5066 kWh/m2 x 6 kWp), Temperature 12303.543.
TEST(LossChain, ClippingInverterLosesAtThePowerLimit) {
    const TSiteClimate perth = siteAt(kPerthLatitude, kPerth);
    LossChainInput in;
    in.planes = {sky::planeSteps(perth, 30, 180)};
    in.strings = {{6000, -0.4, 0}};
    in.inverter = {3.0, 0.96};
    const LossChainResult clipped = lossChain(in);
    in.inverter.acPower = 6.0;
    const LossChainResult free = lossChain(in);

    EXPECT_NEAR(clipped.diagram[0].energy, 12999.040, 1e-3);
    EXPECT_NEAR(clipped.diagram[2].energy, 12303.543, 1e-3);
    EXPECT_NEAR(clipped.diagram[12].energy, 10970.776, 1e-3);
    EXPECT_NEAR(clipped.diagram[13].energy, 9245.349, 1e-3);
    EXPECT_NEAR(clipped.diagram[13].change, -1725.427, 1e-3);
    EXPECT_NEAR(clipped.yield, 8967.989, 1e-3);
    EXPECT_NEAR(*clipped.performanceRatio, 68.9896, 1e-4);
    EXPECT_NEAR(free.diagram[12].energy, 10994.686, 1e-3);
    EXPECT_EQ(free.diagram[13].change, 0);
    EXPECT_NEAR(free.yield, 10664.845, 1e-3);
}

// The cold curve of the sky model in Berlin: 6000 W at 35 deg facing south gains at
// "Temperature" (Reflection 6749.980, Temperature 6844.671 kWh), shown as a gain.
TEST(LossChain, ColdMonthsGainAtTemperature) {
    TSiteClimate berlin = siteAt(kBerlinLatitude, kBerlin);
    berlin.height = 74;
    LossChainInput in;
    in.planes = {sky::planeSteps(berlin, 35, 0)};
    in.strings = {{6000, -0.4, 0}};
    in.inverter = {3.0, 0.96};
    const LossChainResult r = lossChain(in);
    EXPECT_NEAR(r.diagram[1].energy, 6749.980, 1e-3);
    EXPECT_NEAR(r.diagram[2].energy, 6844.671, 1e-3);
    EXPECT_NEAR(r.diagram[2].change, 6844.671 - 6749.980, 1e-3);
    EXPECT_NEAR(r.yield, 5933.785, 1e-3);
}

// Two strings on planes of their own. Perth, 3000 W each (gamma -0.4 %/K) on the 3 kW
// inverter of the clipping test:
//   both on the site plane (30 deg facing north): as the single 6000 W string there,
//     clipping 1725.427 kWh, yield 8967.989;
//   A at 15 deg facing east (-90), B at 15 deg facing west (90): each plane 1992.0724
//     kWh/m2, Irradiation at STC 2 x 3 x 1992.0724 = 11952.434, Inverter efficiency
//     10058.922, Inverter power limit 8743.800 (1315.122 kWh clipped, less), yield 8481.486.
TEST(LossChain, StringsOnTheirOwnPlanes) {
    const TSiteClimate perth = siteAt(kPerthLatitude, kPerth);
    const sky::YearSky sky = sky::yearSky(perth);
    const MonthValues temperatures = sky::monthTemperatures(perth);
    LossChainInput in;
    in.planes = {
        sky::planeSteps(sky, temperatures, 30, 180), sky::planeSteps(sky, temperatures, 15, -90),
        sky::planeSteps(sky, temperatures, 15, 90), sky::planeSteps(sky, temperatures, 30, 180)};
    in.inverter = {3.0, 0.96};

    in.strings = {{6000, -0.4, 0}};
    const LossChainResult one = lossChain(in);
    in.strings = {{3000, -0.4, 0}, {3000, -0.4, 0}};
    const LossChainResult same = lossChain(in);
    // The second string on its own copy of the site plane changes nothing.
    in.strings = {{3000, -0.4, 0}, {3000, -0.4, 3}};
    const LossChainResult copy = lossChain(in);
    in.strings = {{3000, -0.4, 1}, {3000, -0.4, 2}};
    const LossChainResult eastWest = lossChain(in);

    for (const LossChainResult* r : {&same, &copy}) {
        ASSERT_EQ(r->diagram.size(), one.diagram.size());
        for (std::size_t i = 0; i < one.diagram.size(); ++i)
            EXPECT_NEAR(r->diagram[i].energy, one.diagram[i].energy, 1e-6) << one.diagram[i].name;
        EXPECT_NEAR(r->yield, 8967.989, 1e-3);
        ASSERT_EQ(r->stringEnergy.size(), 2u);
        EXPECT_NEAR(r->stringEnergy[0], r->stringEnergy[1], 1e-9);
    }
    EXPECT_NEAR(same.diagram[13].change, -1725.427, 1e-3);

    const double eastYear = std::accumulate(eastWest.planeIrradiation[1].begin(),
                                            eastWest.planeIrradiation[1].end(), 0.0);
    EXPECT_NEAR(eastYear, 1992.0724, 1e-4);
    EXPECT_NEAR(eastWest.diagram[0].energy, 11952.434, 1e-3);
    EXPECT_NEAR(eastWest.diagram[12].energy, 10058.922, 1e-3);
    EXPECT_NEAR(eastWest.diagram[13].energy, 8743.800, 1e-3);
    EXPECT_NEAR(eastWest.diagram[13].change, -1315.122, 1e-3);
    EXPECT_NEAR(eastWest.yield, 8481.486, 1e-3);
    // The plant's monthly irradiation stays the site plane's.
    EXPECT_EQ(eastWest.monthlyIrradiation, eastWest.planeIrradiation[0]);
}

// The cable fractions: DC runs in use with a known loss over the array's power; the AC run
// over ArrayPower70 x EuroEfficiency (Cu 10 m 2.5 mm2 on 3000 W at 0.95: 10.4410 W /
// 2850 W = 0.0036635).
TEST(LossChain, CableLossFractions) {
    TCableDesign a, b, c;
    a.inUse = a.lossKnown = true;
    a.powerLoss = 30;
    b.inUse = b.lossKnown = true;
    b.powerLoss = 15;
    c.powerLoss = 99;  // not in use: a left-over figure
    EXPECT_DOUBLE_EQ(dcCableLossFraction(a, b, c, 4500), 0.01);
    EXPECT_EQ(dcCableLossFraction(a, b, c, 0), 0);
    a.powerLoss = 9000;  // a cable that would eat more than it carries
    EXPECT_EQ(dcCableLossFraction(a, b, c, 4500), 1);

    TCableDesign ac;
    ac.inUse = ac.lossKnown = true;
    ac.powerLoss = 10.4410;
    EXPECT_NEAR(acCableLossFraction(ac, 3000, 0.95), 0.0036635, 1e-7);
    EXPECT_EQ(acCableLossFraction(ac, 0, 0.95), 0);
    EXPECT_EQ(acCableLossFraction(ac, 3000, 0), 0);
    ac.lossKnown = false;
    EXPECT_EQ(acCableLossFraction(ac, 3000, 0.95), 0);
}

// The strings in use, their coefficient from the MPP voltage coefficient, and the inverter's
// two figures; mountings by their texts.
TEST(LossChain, InputsFromTheDesign) {
    TStringDesign a, b, c;
    a.StringPower = 3000;
    a.Module.MPP_V = 30;
    a.Module.mpp_mx = -120;
    c.StringPower = 1000;
    c.Module.mpp_mx = -50;  // MPP_V 0: no coefficient rather than an infinite one
    const std::vector<ChainString> strings = chainStrings(a, b, c);
    ASSERT_EQ(strings.size(), 2u);
    EXPECT_EQ(strings[0].stringPower, 3000);
    EXPECT_DOUBLE_EQ(strings[0].powerCoefficient, -0.4);
    EXPECT_EQ(strings[1].stringPower, 1000);
    EXPECT_EQ(strings[1].powerCoefficient, 0);

    TInverterData inverter;
    inverter.output_ACpower_value = 2.5;
    inverter.xiaolv_erding_value = 0.955;
    const ChainInverter i = chainInverter(inverter);
    EXPECT_EQ(i.acPower, 2.5);
    EXPECT_EQ(i.euroEfficiency, 0.955);

    for (MountingKind m :
         {MountingKind::FreeStanding, MountingKind::RoofWithGap, MountingKind::RoofIntegrated})
        EXPECT_EQ(mountingFromName(mountingName(m)), m);
    EXPECT_EQ(mountingName(MountingKind::RoofWithGap), "Roof with gap");
    EXPECT_EQ(mountingFromName("Roof"), TLossSettings{}.Mounting);
}

// A design as the pages leave it: Perth at 30 deg facing north, strings A (3000 W) and C
// (1500 W), DC runs losing 30 W and 15 W (45 / 4500 = 1 %), the AC run 10.4410 W of
// 3000 W x 0.95.
TEST(LossChain, InputOfADesign) {
    TDesignProject design;
    design.Site = siteAt(kPerthLatitude, kPerth);
    design.Site.tilt = 30;
    design.Site.azimuth = 180;
    design.StringA.StringPower = 3000;
    design.StringC.StringPower = 1500;
    design.Inverter.output_ACpower_value = 4;
    design.Inverter.xiaolv_erding_value = 0.95;
    design.Limits.EuroEfficiency = 0.95;
    design.ArrayPower70 = 3000;
    for (TCableDesign* run : {&design.CableA, &design.CableC, &design.CableAC})
        run->inUse = run->lossKnown = true;
    design.CableA.powerLoss = 30;
    design.CableC.powerLoss = 15;
    design.CableAC.powerLoss = 10.4410;
    const MonthValues own = {25, 25, 23, 20, 17, 15, 14, 15, 16, 18, 21, 23};
    design.Site.ownTemperatures = own;
    design.Losses.LossSoiling = 4;

    const LossChainInput in = lossChainInput(design);
    ASSERT_EQ(in.planes.size(), 1u);
    EXPECT_EQ(in.planes[0][0].count, sky::planeSteps(design.Site, 30, 180)[0].count);
    ASSERT_EQ(in.strings.size(), 2u);
    EXPECT_EQ(in.strings[1].stringPower, 1500);
    EXPECT_EQ(in.inverter.acPower, 4);
    EXPECT_DOUBLE_EQ(in.dcCable, 0.01);
    EXPECT_NEAR(in.acCable, 0.0036635, 1e-7);
    EXPECT_EQ(in.siteTemperatures, own);
    EXPECT_EQ(in.losses.LossSoiling, 4);
    const MonthValues plane = lossChain(in).monthlyIrradiation;
    EXPECT_NEAR(std::accumulate(plane.begin(), plane.end(), 0.0), 2166.5066, 1e-4);
}

// A Perth design of strings A (3000 W) and C (1500 W) on a 4 kW inverter, the site plane
// 30 deg facing north.
TDesignProject perthDesign() {
    TDesignProject design;
    design.Site = siteAt(kPerthLatitude, kPerth);
    design.Site.tilt = 30;
    design.Site.azimuth = 180;
    design.StringA.StringPower = 3000;
    design.StringA.Module.MPP_V = 30;
    design.StringA.Module.mpp_mx = -120;
    design.StringC.StringPower = 1500;
    design.StringC.Module.MPP_V = 30;
    design.StringC.Module.mpp_mx = -120;
    design.Inverter.output_ACpower_value = 4;
    design.Inverter.xiaolv_erding_value = 0.95;
    return design;
}

void expectSameResult(const LossChainResult& a, const LossChainResult& b) {
    ASSERT_EQ(a.diagram.size(), b.diagram.size());
    for (std::size_t i = 0; i < a.diagram.size(); ++i)
        EXPECT_EQ(a.diagram[i].energy, b.diagram[i].energy) << a.diagram[i].name;
    EXPECT_EQ(a.yield, b.yield);
    EXPECT_EQ(a.monthlyEnergy, b.monthlyEnergy);
    EXPECT_EQ(a.monthlyIrradiation, b.monthlyIrradiation);
    EXPECT_EQ(a.stringEnergy, b.stringEnergy);
}

// Every string on the site plane, by choice or by an own plane of the site's angles, is the
// one plane of the chain and gives exactly the figures of the single-plane input.
TEST(LossChain, StringsOnTheSitePlaneAreTheSinglePlane) {
    TDesignProject design = perthDesign();
    LossChainInput single;
    single.planes = {sky::planeSteps(design.Site, 30, 180)};
    single.strings = chainStrings(design.StringA, design.StringB, design.StringC);
    single.inverter = chainInverter(design.Inverter);
    const LossChainResult expected = lossChain(single);

    const LossChainInput site = lossChainInput(design);
    ASSERT_EQ(site.planes.size(), 1u);
    expectSameResult(lossChain(site), expected);

    design.Planes[0] = {true, 30, 180};
    design.Planes[1] = {true, 10, -90};  // string B holds no modules: no plane of its own
    const LossChainInput own = lossChainInput(design);
    ASSERT_EQ(own.planes.size(), 1u);
    expectSameResult(lossChain(own), expected);

    const std::vector<StringPlaneFigures> planes = stringPlaneFigures(design, lossChain(own));
    ASSERT_EQ(planes.size(), 2u);
    EXPECT_EQ(planes[0].string, 0);
    EXPECT_TRUE(planes[0].own);
    EXPECT_EQ(planes[1].string, 2);
    EXPECT_FALSE(planes[1].own);
    EXPECT_EQ(planes[1].angles, (PlaneAngles{30, 180}));
    EXPECT_NEAR(planes[0].yearIrradiation, 2166.5066, 1e-4);
    // Same plane, same coefficient: the shares follow the powers.
    EXPECT_NEAR(planes[0].share, 200.0 / 3, 1e-9);
    EXPECT_EQ(planeShareText(planes[1]), "33.3%");
    EXPECT_EQ(planeIrradiationText(planes[1]), "2166.5");
}

// An east/west roof against a roof facing north (the equator) at Perth: strings A and C of
// 3000 W each on a 3 kW inverter (DC/AC 2), Euro efficiency 0.95, the dialog's losses.
//   both at 15 deg facing north (180): Irradiation at STC 12901.4, the inverter's power
//     limit takes 1641.1 kWh, yield 8824.4;
//   A at 15 deg facing east (-90), C at 15 deg facing west (90): each plane 1992.0724
//     kWh/m2 (as in StringsOnTheirOwnPlanes), Irradiation at STC 2 x 3 x 1992.0724 =
//     11952.4, the limit takes only 1259.4 kWh, yield 8434.9: the two faces peak at
//     different hours and share the inverter.
TEST(LossChain, EastWestRoofClipsLessThanOneFace) {
    TDesignProject design = perthDesign();
    design.StringC.StringPower = 3000;
    design.Inverter.output_ACpower_value = 3;
    design.Planes[0] = {true, 15, 180};
    design.Planes[2] = {true, 15, 180};
    const LossChainResult north = lossChain(lossChainInput(design));
    design.Planes[0] = {true, 15, -90};
    design.Planes[2] = {true, 15, 90};
    const LossChainInput in = lossChainInput(design);
    ASSERT_EQ(in.planes.size(), 3u);  // the site's, east, west
    const LossChainResult eastWest = lossChain(in);

    const std::vector<StringPlaneFigures> planes = stringPlaneFigures(design, eastWest);
    ASSERT_EQ(planes.size(), 2u);
    EXPECT_NEAR(planes[0].yearIrradiation, 1992.0724, 1e-4);
    EXPECT_NEAR(planes[1].yearIrradiation, 1992.0724, 1e-4);
    EXPECT_EQ(planes[1].angles, (PlaneAngles{15, 90}));
    EXPECT_NEAR(eastWest.diagram[0].energy,
                3 * planes[0].yearIrradiation + 3 * planes[1].yearIrradiation, 1e-6);
    EXPECT_NEAR(planes[0].share + planes[1].share, 100, 1e-9);

    EXPECT_NEAR(north.diagram[0].energy, 12901.4, 0.05);
    EXPECT_NEAR(north.diagram[13].change, -1641.1, 0.05);
    EXPECT_NEAR(north.yield, 8824.4, 0.05);
    EXPECT_NEAR(eastWest.diagram[0].energy, 11952.4, 0.05);
    EXPECT_NEAR(eastWest.diagram[13].change, -1259.4, 0.05);
    EXPECT_NEAR(eastWest.yield, 8434.9, 0.05);
    EXPECT_GT(eastWest.diagram[13].change, north.diagram[13].change);
}

}  // namespace
}  // namespace juv
