// The sky model step by step. The hand-checked site is Berlin (52.5244 deg N, seed
// catalogue: January 24.5, July 147.9 kWh/m2), on its mean days n = 17 and n = 198.
#include "engine/sky_model.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <fstream>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "engine/site_model_choice.h"

namespace juv {
namespace {

constexpr double kBerlinLatitude = 52.5244;
const MonthValues kBerlin = {24.5,  41.4,  74.7, 112.5, 147.9, 144.0,
                             147.9, 129.6, 82.8, 49.9,  25.5,  18.9};
constexpr double kPerthLatitude = -31.9522;
const MonthValues kPerth = {261.9, 210.8, 186.6, 131.4, 98.0,  79.8,
                            89.0,  116.2, 153.0, 203.4, 232.5, 263.5};

TSiteClimate siteAt(double latitude, const MonthValues& monthly, int tilt = 0, int azimuth = 0) {
    TSiteClimate site;
    site.latitude = latitude;
    site.monthly = monthly;
    site.tilt = tilt;
    site.azimuth = azimuth;
    return site;
}

// Step 1. delta = 23.45 sin(360 (284 + n) / 365):
//   n = 17:  360 * 301 / 365 = 296.877 deg, sin = -0.891981, delta = -20.9170
//   n = 198: 360 * 482 / 365 = 475.397 deg, sin =  0.903356, delta =  21.1837
//   n = 81:  360 * 365 / 365 = 360 deg, delta = 0
//   n = 172: 360 * 456 / 365 = 449.753 deg, sin = 0.999991, delta = 23.4498
TEST(SkyModel, Step1Declination) {
    const struct {
        int n;
        double delta;
    } rows[] = {{17, -20.91696}, {198, 21.18369}, {81, 0.0}, {172, 23.44979}};
    for (const auto& r : rows) EXPECT_NEAR(sky::declination(r.n), r.delta, 1e-5) << r.n;
}

// Step 2. omega_s = arccos(clamp(-tan phi tan delta)), tan 52.5244 = 1.304375:
//   January: tan(-20.9170) = -0.382202, -tan phi tan delta = 0.498535 -> 60.0969 deg
//   July:    tan(21.1837) = 0.387547, -> -0.505507 -> 120.3650 deg
//   78.2233 N (Longyearbyen) in January: 4.805 * 0.3822 > 1 -> clamped, 0 (polar night);
//   in July: clamped to -1, 180 (polar day). On the equator always 90.
TEST(SkyModel, Step2SunsetHourAngle) {
    const struct {
        double latitude, delta, omega;
    } rows[] = {{kBerlinLatitude, -20.91696257, 60.09688},
                {kBerlinLatitude, 21.18369356, 120.36500},
                {78.2233, -20.91696257, 0.0},
                {78.2233, 21.18369356, 180.0},
                {0.0, 15.0, 90.0},
                {-78.2233, -20.91696257, 180.0}};
    for (const auto& r : rows)
        EXPECT_NEAR(sky::sunsetHourAngle(r.latitude, r.delta), r.omega, 1e-4)
            << r.latitude << " " << r.delta;
}

// Step 3. H0 = (24/pi) 1.367 (1 + 0.033 cos(360 n/365)) (cos phi cos delta sin ws + ws sin phi
// sin delta), with 24/pi * 1.367 = 10.443111:
//   January: 1 + 0.033 cos(16.767 deg) = 1.031597;
//            0.608424 * 0.934099 * 0.866870 = 0.492666;
//            1.048888 rad * 0.793613 * -0.357015 = -0.297183;
//            10.443111 * 1.031597 * 0.195483 = 2.105956 kWh/m2
//   July:    1 + 0.033 cos(195.29 deg) = 0.968168;
//            0.608424 * 0.932427 * 0.862823 = 0.489488;
//            2.100766 rad * 0.793613 * 0.361359 = 0.602456;
//            10.443111 * 0.968168 * 1.091944 = 11.040300 kWh/m2
//   Polar night: ws = 0, H0 = 0.
TEST(SkyModel, Step3ExtraterrestrialIrradiation) {
    const struct {
        double latitude;
        int n;
        double h0;
    } rows[] = {
        {kBerlinLatitude, 17, 2.105956}, {kBerlinLatitude, 198, 11.040300}, {78.2233, 17, 0.0}};
    for (const auto& r : rows)
        EXPECT_NEAR(sky::extraterrestrialDaily(r.latitude, r.n), r.h0, 1e-5) << r.n;
}

// Step 4. H = 24.5 / 31 = 0.790323, K = 0.790323 / 2.105956 = 0.375280;
// July H = 147.9 / 31 = 4.770968, K = 0.432141. K is not clamped here; no H0, no K.
TEST(SkyModel, Step4ClearnessIndex) {
    const struct {
        double h, h0, k;
    } rows[] = {{24.5 / 31, 2.105956069, 0.375280},
                {147.9 / 31, 11.040299847, 0.432141},
                {2.0, 2.0, 1.0},
                {1.0, 0.0, 0.0},
                {1.0, -0.5, 0.0}};
    for (const auto& r : rows) EXPECT_NEAR(sky::clearnessIndex(r.h, r.h0), r.k, 1e-6) << r.h;
    const sky::MonthSky jan = sky::monthSky(kBerlinLatitude, 0, 24.5);
    EXPECT_NEAR(jan.daily, 0.790323, 1e-6);
    EXPECT_NEAR(jan.clearness, 0.375280, 1e-6);
}

// Step 5. Erbs, monthly. January (ws 60.1 <= 81.4), K = 0.375280:
//   1.391 - 3.560 * 0.375280 + 4.189 * 0.140835 - 2.137 * 0.052853 = 0.532016,
//   Hd = 0.532016 * 0.790323 = 0.420464.
// July (ws 120.4 > 81.4), K = 0.432141:
//   1.311 - 3.022 * 0.432141 + 3.427 * 0.186746 - 1.821 * 0.080701 = 0.498092.
// K below 0.3 counts as 0.3: 1.391 - 1.068 + 0.37701 - 0.057699 = 0.642311;
// above 0.8 as 0.8 (second branch): 1.311 - 2.4176 + 2.19328 - 0.932352 = 0.154328.
TEST(SkyModel, Step5DiffuseFraction) {
    const struct {
        double k, ws, f;
    } rows[] = {{0.375279709, 60.1, 0.532016},
                {0.432141138, 120.4, 0.498092},
                {0.2, 60.0, 0.642311},
                {0.3, 60.0, 0.642311},
                {0.9, 100.0, 0.154328},
                {0.5, 81.4, 1.391 - 3.560 * 0.5 + 4.189 * 0.25 - 2.137 * 0.125},
                {0.5, 81.5, 1.311 - 3.022 * 0.5 + 3.427 * 0.25 - 1.821 * 0.125}};
    for (const auto& r : rows)
        EXPECT_NEAR(sky::diffuseFraction(r.k, r.ws), r.f, 1e-6) << r.k << " " << r.ws;
    EXPECT_NEAR(sky::monthSky(kBerlinLatitude, 0, 24.5).diffuse, 0.420464, 1e-6);
}

// Step 6. January, ws = 60.0969: the steps -56.25 .. 56.25 count (16 of them).
//   sin(ws - 60) = 0.0016909: a = 0.409848, b = 0.660094; cos ws = 0.498535.
//   At 3.75: cos = 0.997859, rt = (0.409848 + 0.660094 * 0.997859) * 0.499324 = 0.533542,
//   rd = 0.499324; the sums over the 16 steps are 5.270875 and 5.264786, so the shares are
//   0.101225 and 0.094842.
// July, ws = 120.365: 32 steps; rt share at 3.75 = 1.640195 / 29.634763 = 0.055347.
TEST(SkyModel, Step6DayShares) {
    const sky::DayShares jan = sky::dayShares(60.09687906);
    ASSERT_EQ(jan.count, 16);
    EXPECT_DOUBLE_EQ(jan.omega[0], -56.25);
    EXPECT_DOUBLE_EQ(jan.omega[15], 56.25);
    EXPECT_NEAR(jan.rt[8], 0.101225, 1e-6);
    EXPECT_NEAR(jan.rd[8], 0.094842, 1e-6);
    const sky::DayShares jul = sky::dayShares(120.36499727);
    ASSERT_EQ(jul.count, 32);
    EXPECT_NEAR(jul.rt[16], 0.055347, 1e-6);

    // Shares sum to one and are symmetric about noon, whatever the day length.
    for (double ws : {7.5, 30.0, 60.09687906, 90.0, 120.36499727, 179.0, 180.0}) {
        const sky::DayShares d = sky::dayShares(ws);
        ASSERT_GT(d.count, 0) << ws;
        const auto n = static_cast<std::size_t>(d.count);
        EXPECT_NEAR(std::accumulate(d.rt.begin(), d.rt.begin() + d.count, 0.0), 1.0, 1e-12);
        EXPECT_NEAR(std::accumulate(d.rd.begin(), d.rd.begin() + d.count, 0.0), 1.0, 1e-12);
        for (std::size_t i = 0; i < n; ++i) {
            EXPECT_LT(std::fabs(d.omega[i]), ws);
            EXPECT_NEAR(d.rt[i], d.rt[n - 1 - i], 1e-12);
        }
    }
    EXPECT_EQ(sky::dayShares(180.0).count, 48);
    EXPECT_EQ(sky::dayShares(0.0).count, 0);
    EXPECT_EQ(sky::dayShares(3.75).count, 0);  // the midpoints +-3.75 are not inside
}

// Step 7. January, the step at 3.75, plane tilted 38 facing south:
//   I = 0.101225 * 0.790323 = 0.080000; Id = min(0.094842 * 0.420464, I) = 0.039878;
//   Ib = 0.040122.
//   cos thz = 0.608424 * 0.934099 * 0.997859 + 0.793613 * -0.357015 = 0.283780.
//   cos th = sin d sin p cos b - sin d cos p sin b + cos d cos p cos b cos w + cos d sin p
//   sin b cos w (gamma = 0): -0.357015*0.793613*0.788011 + 0.357015*0.608424*0.615661
//   + 0.934099*0.608424*0.788011*0.997859 + 0.934099*0.793613*0.615661*0.997859 = 0.812773.
//   Rb = 0.812773 / 0.283780 = 2.864100.
//   Plane = 0.040122 * 2.864100 + 0.039878 * 1.788011 / 2 + 0.080000 * 0.2 * 0.211989 / 2
//         = 0.152261.
TEST(SkyModel, Step7StepOnThePlane) {
    const sky::MonthSky jan = sky::monthSky(kBerlinLatitude, 0, 24.5);
    ASSERT_EQ(jan.shares.count, 16);
    EXPECT_NEAR(jan.global[8], 0.0800001, 1e-6);
    EXPECT_NEAR(jan.diffuseStep[8], 0.0398777, 1e-6);
    EXPECT_NEAR(jan.beam[8], 0.0401223, 1e-6);
    EXPECT_NEAR(jan.cosZenith[8], 0.283780, 1e-6);
    const sky::StepOnPlane s = sky::stepOnPlane(jan, 8, 38, 0);
    EXPECT_NEAR(s.cosIncidence, 0.812773, 1e-6);
    EXPECT_NEAR(s.beamRatio, 2.864100, 1e-6);
    EXPECT_NEAR(s.plane, 0.152261, 1e-6);

    // A vertical plane in a Helsinki January: the first step (-41.25) has cos th / cos thz
    // = 0.786831 / 0.039635 = 19.85, kept at 10; the third (-26.25) is 8.4499 as it is.
    const sky::MonthSky helsinki = sky::monthSky(60.1695, 0, 5.0);
    ASSERT_DOUBLE_EQ(helsinki.shares.omega[0], -41.25);
    EXPECT_DOUBLE_EQ(sky::stepOnPlane(helsinki, 0, 90, 0).beamRatio, 10.0);
    EXPECT_NEAR(sky::stepOnPlane(helsinki, 2, 90, 0).beamRatio, 8.449928, 1e-6);
    // A plane facing north at noon in winter sees no beam: cos th < 0 counts as 0.
    EXPECT_EQ(sky::stepOnPlane(jan, 8, 60, 180).beamRatio, 0.0);
    // Diffuse never exceeds global: a dull month (K clamped to 0.3, f = 0.642) still
    // splits cleanly in every step.
    const sky::MonthSky dull = sky::monthSky(kBerlinLatitude, 11, 5.0);
    for (int i = 0; i < dull.shares.count; ++i) {
        const auto k = static_cast<std::size_t>(i);
        EXPECT_LE(dull.diffuseStep[k], dull.global[k]);
        EXPECT_GE(dull.beam[k], 0.0);
    }
}

// Step 8. The month = its days times the sum over the steps. Berlin at 38 deg south:
// January 31 * 1.615534 = 50.0816, July 143.9131, the year 1166.97 (1.167 x the horizontal
// 999.6). Values of an independent evaluation of the same steps.
TEST(SkyModel, Step8MonthAndYear) {
    EXPECT_NEAR(sky::monthOnPlane(sky::monthSky(kBerlinLatitude, 0, 24.5), 38, 0), 50.08156, 1e-4);
    EXPECT_NEAR(sky::monthOnPlane(sky::monthSky(kBerlinLatitude, 6, 147.9), 38, 0), 143.91309,
                1e-4);
    const MonthSolar year = sky::monthSolar(siteAt(kBerlinLatitude, kBerlin, 38, 0));
    EXPECT_NEAR(year.yearEnergy, 1166.97, 0.01);
    EXPECT_NEAR(year.yearEnergy,
                std::accumulate(year.monthEnergy.begin(), year.monthEnergy.end(), 0.0), 1e-9);
    EXPECT_NEAR(year.monthEnergy[0], 50.08156, 1e-4);
    // A month without light stays 0 at any tilt.
    EXPECT_EQ(sky::monthOnPlane(sky::monthSky(kBerlinLatitude, 5, 0.0), 30, 20), 0.0);
}

// Step 9. Berlin: tilt 38 facing south; Perth: tilt 25 facing north, better than the same
// tilt facing south. A site without light ties at every tilt: the smallest wins.
TEST(SkyModel, Step9OptimalTilt) {
    const TSiteClimate berlin = siteAt(kBerlinLatitude, kBerlin);
    EXPECT_EQ(sky::optimalTilt(berlin), 38);
    EXPECT_EQ(sky::equatorAzimuth(kBerlinLatitude), 0);
    // The neighbours are worse.
    for (int tilt : {37, 39})
        EXPECT_LT(sky::monthSolar(siteAt(kBerlinLatitude, kBerlin, tilt, 0)).yearEnergy,
                  sky::monthSolar(siteAt(kBerlinLatitude, kBerlin, 38, 0)).yearEnergy);

    const TSiteClimate perth = siteAt(kPerthLatitude, kPerth);
    EXPECT_EQ(sky::optimalTilt(perth), 25);
    EXPECT_EQ(sky::equatorAzimuth(kPerthLatitude), 180);
    const double north = sky::monthSolar(siteAt(kPerthLatitude, kPerth, 25, 180)).yearEnergy;
    const double south = sky::monthSolar(siteAt(kPerthLatitude, kPerth, 25, 0)).yearEnergy;
    const double flat = sky::monthSolar(siteAt(kPerthLatitude, kPerth, 0, 0)).yearEnergy;
    EXPECT_GT(north, flat);
    EXPECT_LT(south, flat);

    EXPECT_EQ(sky::optimalTilt(siteAt(40, MonthValues{})), 0);
    EXPECT_EQ(sky::optimalTilt(siteAt(-40, MonthValues{})), 0);
}

// Step 10. South of the equator January takes the classic curve's July and so on.
TEST(SkyModel, Step10Temperatures) {
    TSiteClimate north = siteAt(kBerlinLatitude, kBerlin);
    north.height = 74;
    EXPECT_EQ(sky::monthTemperatures(north), month_temp_cha(north));
    TSiteClimate south = siteAt(kPerthLatitude, kPerth);
    south.height = 34;
    const MonthValues classic = month_temp_cha(south);
    const MonthValues shifted = sky::monthTemperatures(south);
    for (std::size_t m = 0; m < 12; ++m) EXPECT_EQ(shifted[m], classic[(m + 6) % 12]) << m;
}

struct SeedSite {
    std::string city;
    double latitude = 0;
    MonthValues monthly{};
};

std::vector<SeedSite> seedSites() {
    std::ifstream in(std::string(JUV_FIXTURES_DIR) + "/../../data/sites.csv");
    std::vector<SeedSite> sites;
    const auto split = [](const std::string& line) {
        std::vector<std::string> cells;
        std::stringstream row(line);
        for (std::string cell; std::getline(row, cell, ',');) cells.push_back(cell);
        return cells;
    };
    std::string line;
    std::getline(in, line);
    const std::vector<std::string> header = split(line);
    const auto at = [&](const char* name) {
        return static_cast<std::size_t>(std::find(header.begin(), header.end(), name) -
                                        header.begin());
    };
    while (std::getline(in, line)) {
        const std::vector<std::string> cells = split(line);
        if (cells.size() != header.size()) continue;
        SeedSite s;
        s.city = cells[at("city")];
        s.latitude = std::stod(cells[at("latitude")]);
        for (std::size_t m = 0; m < 12; ++m) s.monthly[m] = std::stod(cells[at("ghi_jan") + m]);
        sites.push_back(s);
    }
    return sites;
}

// The shares are normalised, so the flat plane receives exactly the horizontal data, on
// every seed site, including a polar month whose mean day has no sun (Longyearbyen's
// February: 0.6 kWh/m2, taken as sky diffuse).
TEST(SkyModel, FlatPlaneReceivesTheHorizontalOnEverySeedSite) {
    const std::vector<SeedSite> sites = seedSites();
    ASSERT_GT(sites.size(), 500u);
    for (const SeedSite& s : sites) {
        const MonthSolar flat = sky::monthSolar(siteAt(s.latitude, s.monthly, 0, 0));
        for (std::size_t m = 0; m < 12; ++m)
            ASSERT_NEAR(flat.monthEnergy[m], s.monthly[m], 1e-9 * (1 + s.monthly[m]))
                << s.city << " month " << m + 1;
        const double sum = std::accumulate(s.monthly.begin(), s.monthly.end(), 0.0);
        ASSERT_NEAR(flat.yearEnergy, sum, 1e-9 * sum) << s.city;
    }
    const sky::MonthSky polar = sky::monthSky(78.2233, 1, 0.6);
    EXPECT_TRUE(polar.diffuseOnly);
    // Diffuse only: isotropic sky plus ground, (1 + cos 60)/2 + 0.2 (1 - cos 60)/2 = 0.8.
    EXPECT_NEAR(sky::monthOnPlane(polar, 60, 0), 0.6 * 0.8, 1e-12);
}

// Turning the plane east or west by the same angle gives the same year.
TEST(SkyModel, EastAndWestAreMirrorImages) {
    for (const auto& [latitude, monthly] :
         {std::pair{kBerlinLatitude, kBerlin}, std::pair{kPerthLatitude, kPerth}}) {
        for (int tilt : {10, 38, 90}) {
            for (int azimuth : {15, 45, 90, 135, 179}) {
                const double west =
                    sky::monthSolar(siteAt(latitude, monthly, tilt, azimuth)).yearEnergy;
                const double east =
                    sky::monthSolar(siteAt(latitude, monthly, tilt, -azimuth)).yearEnergy;
                EXPECT_NEAR(west, east, 1e-9 * west) << latitude << " " << tilt << " " << azimuth;
            }
        }
        // Facing the pole is worse than facing the equator.
        const int toEquator = sky::equatorAzimuth(latitude);
        EXPECT_GT(sky::monthSolar(siteAt(latitude, monthly, 30, toEquator)).yearEnergy,
                  sky::monthSolar(siteAt(latitude, monthly, 30, 180 - toEquator)).yearEnergy);
    }
}

// The steps the loss chain reads. Berlin's January step 8 at 38 deg facing south (step 7
// above): Bp = 0.040122 * 2.864100 = 0.114914 (unrounded factors), Dp = 0.039878 * 1.788011 / 2 =
// 0.035651, Gp = 0.080000 * 0.2 * 0.211989 / 2 = 0.001696, omega 3.75. Each month's steps add up to
// the month on the plane exactly; a month without light and a polar-night month count no
// step.
TEST(SkyModel, StepsOnThePlaneForTheLossChain) {
    TSiteClimate berlin = siteAt(kBerlinLatitude, kBerlin, 38, 0);
    berlin.height = 74;
    const sky::PlaneYear year = sky::planeSteps(berlin, 38, 0);
    const sky::PlaneStep& s = year[0].steps[8];
    EXPECT_EQ(year[0].count, 16);
    EXPECT_EQ(year[0].days, 31);
    EXPECT_DOUBLE_EQ(s.omega, 3.75);
    EXPECT_NEAR(s.cosIncidence, 0.812773, 1e-6);
    EXPECT_NEAR(s.beam, 0.114914, 1e-6);
    EXPECT_NEAR(s.diffuse, 0.035651, 1e-6);
    EXPECT_NEAR(s.ground, 0.001696, 1e-6);
    EXPECT_EQ(year[0].steps[16].diffuse, 0.0);

    const MonthSolar solar = sky::monthSolar(berlin);
    const MonthValues temperatures = sky::monthTemperatures(berlin);
    for (std::size_t m = 0; m < 12; ++m) {
        double sum = 0;
        for (int i = 0; i < year[m].count; ++i) {
            const sky::PlaneStep& step = year[m].steps[static_cast<std::size_t>(i)];
            sum += step.beam + step.diffuse + step.ground;
        }
        EXPECT_EQ(year[m].days * sum, solar.monthEnergy[m]) << m;
        EXPECT_EQ(year[m].temperature, temperatures[m]) << m;
    }

    // The same planes from one sky; temperatures by calendar month as given.
    const MonthValues given = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    const sky::PlaneYear east = sky::planeSteps(sky::yearSky(berlin), given, 20, -90);
    EXPECT_EQ(east[6].temperature, 7);
    EXPECT_EQ(east[6].count, year[6].count);
    EXPECT_GT(east[6].steps[4].beam, east[6].steps[year[6].count - 5].beam);

    MonthValues dark = kBerlin;
    dark[5] = 0;
    EXPECT_EQ(sky::planeSteps(siteAt(kBerlinLatitude, dark), 38, 0)[5].count, 0);
    MonthValues polar{};
    polar[1] = 0.6;
    EXPECT_EQ(sky::planeSteps(siteAt(78.2233, polar), 30, 0)[1].count, 0);
}

// The choice between the models: classic is the default and hands every operation to
// the classic model unchanged.
TEST(SkyModel, ChoiceOfModel) {
    TSiteClimate site = siteAt(kPerthLatitude, kPerth, 20, 30);
    site.height = 34;
    EXPECT_EQ(siteOptimalTilt(site, SiteModelKind::Classic), maxsun(site));
    EXPECT_EQ(siteOptimalTilt(site, SiteModelKind::Sky), 25);
    EXPECT_EQ(siteStartAzimuth(site, SiteModelKind::Classic), 0);
    EXPECT_EQ(siteStartAzimuth(site, SiteModelKind::Sky), 180);
    EXPECT_EQ(siteTemperatures(site, SiteModelKind::Classic), month_temp_cha(site));
    EXPECT_EQ(siteMonthSolar(site, SiteModelKind::Classic).monthEnergy,
              month_solar(site).monthEnergy);
    EXPECT_EQ(siteMonthSolar(site, SiteModelKind::Sky).monthEnergy,
              sky::monthSolar(site).monthEnergy);
    for (SiteModelKind kind : {SiteModelKind::Classic, SiteModelKind::Sky})
        EXPECT_EQ(siteModelFromName(siteModelName(kind)), kind);
    EXPECT_EQ(siteModelFromName("anything"), SiteModelKind::Classic);
    EXPECT_EQ(azimuthMinimum(SiteModelKind::Sky), -180);
    EXPECT_EQ(azimuthMaximum(SiteModelKind::Sky), 180);
    EXPECT_EQ(azimuthMinimum(SiteModelKind::Classic), -91);
    EXPECT_EQ(azimuthMaximum(SiteModelKind::Classic), 89);
}

}  // namespace
}  // namespace juv
