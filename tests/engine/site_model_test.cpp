#include "engine/site_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace juv {
namespace {

TSiteClimate siteAt(double latitude, const MonthValues& monthly, int height = 0) {
    TSiteClimate site;
    site.latitude = latitude;
    site.height = height;
    site.monthly = monthly;
    return site;
}

MonthValues allMonths(double value) {
    MonthValues m{};
    m.fill(value);
    return m;
}

// A site with a real-looking yearly course: dark winters, bright summers.
const MonthValues kUneven = {48, 70, 112, 140, 168, 172, 180, 160, 122, 86, 50, 40};

// The way the site page shows an energy or temperature: pattern "0.00".
std::string twoDecimals(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

TEST(SiteModel, ReferenceSiteAtLatitude40) {
    TSiteClimate site = siteAt(40, allMonths(100));
    site.tilt = 7;
    site.azimuth = 25;
    recomputeSite(site);

    EXPECT_EQ(site.optimalTilt, 40);
    EXPECT_EQ(site.tilt, 40);
    EXPECT_EQ(site.azimuth, 0);

    struct Row {
        const char* what;
        double actual;
        const char* shown;
    };
    const std::vector<Row> rows = {
        {"year", site.yearEnergy, "732.46"},
        {"Jan", site.monthEnergy[0], "59.56"},
        {"Feb", site.monthEnergy[1], "61.99"},
        {"Mar", site.monthEnergy[2], "63.50"},
        {"Apr", site.monthEnergy[3], "62.61"},
        {"May", site.monthEnergy[4], "60.13"},
        {"Jun", site.monthEnergy[5], "58.56"},
        {"Jul", site.monthEnergy[6], "59.43"},
        {"Aug", site.monthEnergy[7], "61.93"},
        {"Sep", site.monthEnergy[8], "63.52"},
        {"Oct", site.monthEnergy[9], "62.59"},
        {"Nov", site.monthEnergy[10], "60.09"},
        {"Dec", site.monthEnergy[11], "58.55"},
        // y1 = 22.965 (c1 = cos 25 deg), y2 = 7.559 (c2 = cos 32 deg): mean 15.262,
        // swing 7.703; January sin(30 - 105 deg) = -0.96593: 15.262 - 7.440 - 3 = 4.82.
        {"temp Jan", site.monthTemp[0], "4.82"},
        // July sin(210 - 105 deg) = +0.96593: 15.262 + 7.440 - 3 = 19.70.
        {"temp Jul", site.monthTemp[6], "19.70"},
        // delta(172) = 23.438 deg, g = tan(delta) tan(40) + sin h0 / (cos(delta) cos(40))
        // = 0.38447; 12 + 24/pi asin(g) = 15.015 h.
        {"day length of day 172", D(40)[171], "15.01"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(twoDecimals(row.actual), row.shown) << row.what << " = " << row.actual;
    }

    double sum = 0;
    for (double e : site.monthEnergy) sum += e;
    EXPECT_NEAR(sum, site.yearEnergy, 1e-9);
}

TEST(SiteModel, OptimalTiltByLatitude) {
    struct Case {
        double latitude;
        int tilt;
    };
    // South of the equator the sum falls from tilt 1 on, and on the equator tilt 1 is
    // not beaten either: both report 0.
    for (const Case& c : std::vector<Case>{{40, 40}, {-33.87, 0}, {0, 0}, {5, 5}}) {
        EXPECT_EQ(maxsun(siteAt(c.latitude, allMonths(100))), c.tilt) << "latitude " << c.latitude;
    }
}

TEST(SiteModel, OptimalTiltGivesTheGreatestShownEnergy) {
    // At azimuth 0 month_solar sums the same terms maxsun compares, so the optimal tilt
    // must be the first tilt whose yearly energy no other tilt reaches, or 0 when
    // tilt 1 is not beaten. Checked over the whole search for many sites, as maxsun
    // is free to skip tilts that cannot win.
    MonthValues polarNight = kUneven;
    polarNight[0] = polarNight[10] = polarNight[11] = 0;
    std::vector<double> latitudes = {-33.87, 0.4, 12.97, 40.3, 51.5, 59.33};
    for (double l = -60; l <= 80; l += 20) latitudes.push_back(l);
    for (const MonthValues& monthly : {allMonths(100), kUneven, polarNight}) {
        for (double latitude : latitudes) {
            TSiteClimate site = siteAt(latitude, monthly);
            const int best = maxsun(site);
            std::vector<double> year(91);
            for (int tilt = 1; tilt <= 90; ++tilt) {
                site.tilt = tilt;
                year[static_cast<std::size_t>(tilt)] = month_solar(site).yearEnergy;
            }
            const double top = year[static_cast<std::size_t>(std::max(best, 1))];
            for (int tilt = 1; tilt <= 90; ++tilt) {
                const double y = year[static_cast<std::size_t>(tilt)];
                ASSERT_LE(y, top) << "latitude " << latitude << " tilt " << tilt;
                if (tilt < best) {
                    ASSERT_LT(y, top) << "latitude " << latitude << " tilt " << tilt;
                }
            }
        }
    }
}

TEST(SiteModel, MonthsWithoutRadiation) {
    // No radiation at all: nothing to optimise, nothing produced.
    TSiteClimate dark = siteAt(40, allMonths(0));
    recomputeSite(dark);
    EXPECT_EQ(dark.optimalTilt, 0);
    EXPECT_EQ(dark.yearEnergy, 0);
    for (double e : dark.monthEnergy) EXPECT_EQ(e, 0);

    // One dark month drops out; every other month keeps its energy exactly.
    TSiteClimate full = siteAt(40, kUneven);
    full.tilt = 35;
    MonthValues monthly = kUneven;
    monthly[5] = 0;
    TSiteClimate noJune = siteAt(40, monthly);
    noJune.tilt = 35;
    const MonthSolar a = month_solar(full);
    const MonthSolar b = month_solar(noJune);
    for (std::size_t m = 0; m < 12; ++m) {
        EXPECT_EQ(b.monthEnergy[m], m == 5 ? 0.0 : a.monthEnergy[m]) << "month " << m + 1;
    }
    EXPECT_NEAR(b.yearEnergy, a.yearEnergy - a.monthEnergy[5], 1e-9);

    // The remaining months alone decide the tilt: low winter sun asks for a steeper
    // plane than high summer sun (noon elevation peaks at tilt = latitude - declination).
    MonthValues winter = allMonths(0), summer = allMonths(0);
    winter[11] = 50;
    summer[5] = 170;
    const int winterTilt = maxsun(siteAt(40, winter));
    const int summerTilt = maxsun(siteAt(40, summer));
    EXPECT_GT(winterTilt, 55);
    EXPECT_LT(summerTilt, 25);
}

TEST(SiteModel, AzimuthFactor) {
    TSiteClimate site = siteAt(40, kUneven);
    site.tilt = 40;
    const double south = month_solar(site).yearEnergy;

    // Only cos(azimuth) enters: east and west give identical energies, both below south.
    for (int azimuth : {15, 45, 89}) {
        site.azimuth = azimuth;
        const MonthSolar east = month_solar(site);
        site.azimuth = -azimuth;
        const MonthSolar west = month_solar(site);
        EXPECT_EQ(east.monthEnergy, west.monthEnergy) << "azimuth " << azimuth;
        EXPECT_EQ(east.yearEnergy, west.yearEnergy) << "azimuth " << azimuth;
        EXPECT_LT(east.yearEnergy, south) << "azimuth " << azimuth;
    }

    // Latitude 40, tilt 40, azimuth 60.
    struct Day {
        int day;
        double r;
    };
    site.tilt = 40;
    site.azimuth = 60;
    const DayValues factors = II(site);
    for (const Day& d : std::vector<Day>{
             // Equinox, delta = 0: only the cos(delta) terms remain, and with tilt =
             // latitude R = cos^2(40) + sin^2(40) cos(60) = 0.58682 + 0.20659.
             {80, 0.7934120},
             // delta = 23.4384 deg, N = 15.0148 h, w = 7.5 N = 112.61 deg:
             // H0 = 12/pi * 1.69394, Hg = 12/pi * 1.72894.
             {172, 1.0206632},
             // delta = -23.4361 deg, N = 9.3250 h, w = 69.94 deg:
             // H0 = 12/pi * 1.72366, Hg = 12/pi * 1.12852.
             {355, 0.6547233},
         }) {
        EXPECT_NEAR(factors[static_cast<std::size_t>(d.day - 1)], d.r, 1e-7) << "day " << d.day;
    }

    // A horizontal plane or a south-facing one needs no correction.
    struct Plane {
        int tilt, azimuth;
    };
    for (const Plane& p : std::vector<Plane>{{0, 60}, {0, -91}, {40, 0}, {89, 0}}) {
        site.tilt = p.tilt;
        site.azimuth = p.azimuth;
        const DayValues r = II(site);
        for (std::size_t i = 0; i < r.size(); ++i) {
            ASSERT_EQ(r[i], 1.0) << "tilt " << p.tilt << " azimuth " << p.azimuth << " day "
                                 << i + 1;
        }
    }
}

TEST(SiteModel, TemperatureFallsWithHeight) {
    const MonthValues sea = month_temp_cha(siteAt(40, kUneven, 0));
    for (int height : {100, 1500, -20}) {
        const MonthValues high = month_temp_cha(siteAt(40, kUneven, height));
        for (std::size_t m = 0; m < 12; ++m) {
            EXPECT_NEAR(sea[m] - high[m], 0.65 * height / 100, 1e-9)
                << "height " << height << " month " << m + 1;
        }
    }
}

TEST(SiteModel, TiltOrAzimuthChangeKeepsSiteResults) {
    TSiteClimate site = siteAt(48.2, kUneven, 350);
    recomputeSite(site);
    const int optimal = site.optimalTilt;
    const MonthValues temps = site.monthTemp;
    const double best = site.yearEnergy;

    site.tilt = optimal - 15;
    site.azimuth = 30;
    recomputeEnergy(site);
    EXPECT_EQ(site.optimalTilt, optimal);
    EXPECT_EQ(site.monthTemp, temps);
    EXPECT_LT(site.yearEnergy, best);
    const MonthSolar direct = month_solar(site);
    EXPECT_EQ(site.monthEnergy, direct.monthEnergy);
    EXPECT_EQ(site.yearEnergy, direct.yearEnergy);
}

TEST(SiteModel, Calendar) {
    struct Case {
        int day, month;
    };
    for (const Case& c : std::vector<Case>{{1, 1},
                                           {31, 1},
                                           {32, 2},
                                           {59, 2},
                                           {60, 3},
                                           {90, 3},
                                           {91, 4},
                                           {151, 5},
                                           {152, 6},
                                           {181, 6},
                                           {182, 7},
                                           {243, 8},
                                           {244, 9},
                                           {304, 10},
                                           {305, 11},
                                           {334, 11},
                                           {335, 12},
                                           {365, 12}}) {
        EXPECT_EQ(month(c.day), c.month) << "day " << c.day;
    }

    // The monthly day-length totals cover every day once: February is 28 days.
    const double latitude = 51.5;
    const MonthValues l = L(latitude);
    double year = 0;
    for (double hours : l) year += hours;
    EXPECT_NEAR(year, addResult_L(latitude, 1, 365), 1e-9);
    EXPECT_EQ(l[0], addResult_L(latitude, 0, 31));
    EXPECT_EQ(l[1], addResult_L(latitude, 32, 59));
    EXPECT_EQ(l[11], addResult_L(latitude, 335, 365));
}

TEST(SiteModel, PolarSiteStaysFinite) {
    // Beyond the polar circle |g| > 1; the day length still has to stay within a day
    // and the energies must not turn into NaN.
    for (double latitude : {78.2, -75.0}) {
        for (double n : D(latitude)) {
            ASSERT_GE(n, 0) << "latitude " << latitude;
            ASSERT_LE(n, 24) << "latitude " << latitude;
        }
        TSiteClimate site = siteAt(latitude, kUneven);
        recomputeSite(site);
        site.azimuth = 40;
        recomputeEnergy(site);
        for (double e : site.monthEnergy) ASSERT_TRUE(std::isfinite(e)) << "latitude " << latitude;
        ASSERT_TRUE(std::isfinite(site.yearEnergy)) << "latitude " << latitude;
    }
}

// Planes the model's daily term turns negative on (Perth, facing east at 30 degrees:
// June came out at -50.10) or that get no daily sum at azimuth 0 (45 south, tilt 20,
// in June, although the tilted term alone is positive there) yield nothing on
// those days; no month and no year is ever below zero.
TEST(SiteModel, NoDayContributesANegativeOrShadedTerm) {
    TSiteClimate perth = siteAt(-31.9522, {261.9, 210.8, 186.6, 131.4, 98.0, 79.8, 89.0, 116.2,
                                           153.0, 203.4, 232.5, 263.5});
    perth.tilt = 30;
    perth.azimuth = 89;
    TSiteClimate south = siteAt(-45, allMonths(100));
    south.tilt = 20;
    for (TSiteClimate* site : {&perth, &south}) {
        const MonthSolar solar = month_solar(*site);
        double sum = 0;
        for (int m = 0; m < 12; ++m) {
            EXPECT_GE(solar.monthEnergy[static_cast<std::size_t>(m)], 0)
                << site->latitude << " month " << m + 1;
            sum += solar.monthEnergy[static_cast<std::size_t>(m)];
        }
        EXPECT_NEAR(solar.yearEnergy, sum, 1e-9);
    }
    // South at azimuth 0: R is 1, so the tilted term alone would give June energy.
    const DayValues e = E(south, south.tilt);
    const MonthValues lengths = L(south.latitude);
    double termsOfJune = 0;
    for (int d = 152; d <= 181; ++d)
        termsOfJune += 100 / lengths[5] * e[static_cast<size_t>(d - 1)];
    ASSERT_GT(termsOfJune, 0);
    EXPECT_EQ(month_solar(south).monthEnergy[5], 0);
    // A month the sun reaches on every day keeps its exact sum of terms.
    const DayValues r = II(perth);
    const DayValues ep = E(perth, perth.tilt);
    const MonthValues lp = L(perth.latitude);
    double january = 0;
    for (int d = 1; d <= 31; ++d) {
        const auto i = static_cast<size_t>(d - 1);
        ASSERT_GT(r[i] * ep[i], 0) << d;
        january += 261.9 / lp[0] * r[i] * ep[i];
    }
    EXPECT_DOUBLE_EQ(month_solar(perth).monthEnergy[0], january);
}

}  // namespace
}  // namespace juv
