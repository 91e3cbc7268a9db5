#include "engine/site_model.h"

#include <algorithm>
#include <cmath>

namespace juv {

namespace {

// Pi as the model has always used it, short of full precision; every constant below
// derives from it, so the results depend on this exact value.
constexpr double kPi = 3.14159265359;
constexpr double kDegree = 0.017453292519944444;       // kPi / 180 [rad/deg]
constexpr double kYear = 0.017202423838959615;         // 2 kPi / 365.25 [rad/day]
constexpr double kHorizon = 0.014544410433287037;      // 50 arc-minutes [rad]
constexpr double kHoursPerRadian = 7.639437268410473;  // 24 / kPi
constexpr double kTwelveByPi = 3.8197186342052367;     // 12 / kPi
constexpr double kTempPhase = 1.8325957145941667;      // 105 [deg] in [rad]

// Last day of each month.
constexpr std::array<int, 12> kMonthEnd = {31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};

// Declination and day length are needed by nearly every operation; one recomputation
// evaluates them once and hands them on. The values equal those of c() and D().
struct DayTables {
    DayValues declination;  // [deg]
    DayValues dayLength;    // [h]
};

DayValues dayLengths(double latitude, const DayValues& declination) {
    // Sunrise-equation term of the horizon depression: 2 sin(h0/2) cos(h0/2) = sin h0.
    const double s0 = 2 * std::sin(kHorizon / 2) * std::cos(kHorizon / 2);
    const double phi = latitude / 180 * kPi;
    DayValues n{};
    for (std::size_t i = 0; i < n.size(); ++i) {
        const double delta = declination[i] / 180 * kPi;
        const double g = std::tan(delta) * std::tan(phi) + s0 / (std::cos(delta) * std::cos(phi));
        // arctan of g / sqrt|1 - g^2| is arcsin(g) for |g| < 1 and still finite beyond,
        // which keeps polar days and nights inside 0..24 h.
        n[i] = 12 + kHoursPerRadian * std::atan(g / std::sqrt(std::fabs(1 - g * g)));
    }
    return n;
}

DayTables dayTables(double latitude) {
    DayTables t;
    t.declination = c();
    t.dayLength = dayLengths(latitude, t.declination);
    return t;
}

double sumDays(const DayValues& values, int first, int last) {
    double sum = 0;
    for (int d = std::max(first, 1); d <= std::min(last, 365); ++d) {
        sum += values[static_cast<std::size_t>(d - 1)];
    }
    return sum;
}

MonthValues monthTotals(const DayValues& dayLength) {
    MonthValues totals{};
    int first = 0;  // January starts at 0, which adds nothing
    for (std::size_t m = 0; m < totals.size(); ++m) {
        totals[m] = sumDays(dayLength, first, kMonthEnd[m]);
        first = kMonthEnd[m] + 1;
    }
    return totals;
}

// Radiation per hour of daylight of each month, expanded to days.
DayValues dailyRatio(const TSiteClimate& site, const DayValues& dayLength) {
    const MonthValues totals = monthTotals(dayLength);
    MonthValues ratio{};
    for (std::size_t m = 0; m < ratio.size(); ++m) {
        ratio[m] = site.monthly[m] / totals[m];
    }
    DayValues perDay{};
    for (int d = 1; d <= 365; ++d) {
        perDay[static_cast<std::size_t>(d - 1)] = ratio[static_cast<std::size_t>(month(d) - 1)];
    }
    return perDay;
}

// Integral of a half-sine profile of N hours whose peak is the sine of the noon
// elevation on the tilted plane.
double tiltedTerm(double latitude, double declination, int tilt, double dayLength) {
    return std::sin((90 - latitude + declination + tilt) * kDegree) * dayLength * 2 / kPi;
}

DayValues tiltedTerms(double latitude, int tilt, const DayTables& t) {
    DayValues e{};
    for (std::size_t i = 0; i < e.size(); ++i) {
        e[i] = tiltedTerm(latitude, t.declination[i], tilt, t.dayLength[i]);
    }
    return e;
}

// The daily sums of the plane for azimuth 0 (H0) and the azimuth factor R = Hgamma / H0.
struct AzimuthTerms {
    DayValues horizonSum;  // H0
    DayValues factor;      // R
};

AzimuthTerms azimuthTerms(const TSiteClimate& site, const DayTables& t) {
    const double phi = site.latitude * kDegree;
    const double beta = site.tilt * kDegree;
    const double cosGamma = std::cos(site.azimuth * kDegree);
    const double sinPhi = std::sin(phi), cosPhi = std::cos(phi);
    const double sinBeta = std::sin(beta), cosBeta = std::cos(beta);
    AzimuthTerms out{};
    for (std::size_t i = 0; i < out.factor.size(); ++i) {
        const double delta = t.declination[i] * kDegree;
        // Sunset hour angle 180 - (12 - N/2) * 15 [deg].
        const double w = (180 - (12 - t.dayLength[i] / 2) * 15) * kDegree;
        const double a = 2 * std::cos(delta) * std::sin(w);
        const double b = 2 * std::sin(delta) * w;
        const double h0 = kTwelveByPi * (a * (cosPhi * cosBeta + sinPhi * sinBeta) +
                                         b * (sinPhi * cosBeta - cosPhi * sinBeta));
        const double hGamma = kTwelveByPi * (a * (cosPhi * cosBeta + sinPhi * sinBeta * cosGamma) +
                                             b * (sinPhi * cosBeta - cosPhi * sinBeta * cosGamma));
        out.horizonSum[i] = h0;
        // Equal sums give exactly 1, also where both vanish (a polar night).
        out.factor[i] = hGamma == h0 ? 1.0 : hGamma / h0;
    }
    return out;
}

}  // namespace

int month(int day) {
    for (std::size_t m = 0; m < kMonthEnd.size(); ++m) {
        if (day <= kMonthEnd[m]) {
            return static_cast<int>(m) + 1;
        }
    }
    return 12;
}

DayValues c() {
    DayValues delta{};
    for (int d = 1; d <= 365; ++d) {
        // Amplitude 23.44 [deg]; zero on day 80, the March equinox.
        delta[static_cast<std::size_t>(d - 1)] = 23.44 * std::sin(kYear * (d - 80));
    }
    return delta;
}

DayValues D(double latitude) { return dayLengths(latitude, c()); }

double addResult_L(double latitude, int first, int last) {
    return sumDays(D(latitude), first, last);
}

MonthValues L(double latitude) { return monthTotals(D(latitude)); }

DayValues E(double latitude, int tilt) { return tiltedTerms(latitude, tilt, dayTables(latitude)); }

DayValues E(const TSiteClimate& site, int tilt) { return E(site.latitude, tilt); }

DayValues II(const TSiteClimate& site) {
    return azimuthTerms(site, dayTables(site.latitude)).factor;
}

MonthSolar month_solar(const TSiteClimate& site) {
    const DayTables t = dayTables(site.latitude);
    const AzimuthTerms r = azimuthTerms(site, t);
    const DayValues e = tiltedTerms(site.latitude, site.tilt, t);
    const DayValues ratio = dailyRatio(site, t.dayLength);
    MonthSolar out;
    for (int d = 1; d <= 365; ++d) {
        const auto i = static_cast<std::size_t>(d - 1);
        // A plane the sun does not reach that day (no positive daily sum at azimuth 0,
        // or a term below zero) gains nothing from it: no energy is negative.
        if (!(r.horizonSum[i] > 0)) continue;
        const double x = ratio[i] * r.factor[i] * e[i];
        if (!(x > 0)) continue;
        out.monthEnergy[static_cast<std::size_t>(month(d) - 1)] += x;
        out.yearEnergy += x;
    }
    return out;
}

int maxsun(const TSiteClimate& site) {
    const DayTables t = dayTables(site.latitude);
    const DayValues ratio = dailyRatio(site, t.dayLength);
    // Same terms and summing order as month_solar at azimuth 0, so the chosen tilt is
    // the one whose energy the page shows as the greatest.
    const auto yearlySum = [&](int tilt) {
        double sum = 0;
        for (std::size_t i = 0; i < ratio.size(); ++i) {
            sum += ratio[i] * tiltedTerm(site.latitude, t.declination[i], tilt, t.dayLength[i]);
        }
        return sum;
    };
    // Starts from tilt 1 but reports 0 unless a steeper tilt is strictly better:
    // southern and equatorial sites end at 0.
    int best = 0;
    double most = yearlySum(1);
    for (int tilt = 1; tilt <= 90; ++tilt) {
        const double sum = tilt == 1 ? most : yearlySum(tilt);
        if (most < sum) {
            most = sum;
            best = tilt;
        }
    }
    return best;
}

MonthValues month_temp_cha(const TSiteClimate& site) {
    // Levels of the warmest (y1) and coldest (y2) part of the year.
    const double c1 = std::cos((site.latitude - 15) * kDegree);
    const double y1 = 19.2398 * (c1 * c1) + 12.47 * c1 - 4.1397;
    const double c2 = std::cos((site.latitude - 8) * kDegree);
    const double y2 = 58.0056 * (c2 * c2) + 7.3867 * c2 - 40.4216;
    const double mean = (y1 + y2) / 2;
    const double swing = (y1 - y2) / 2;
    MonthValues temp{};
    for (int m = 1; m <= 12; ++m) {
        // Lapse rate 0.0065 [degC/m] and a fixed 3 [degC] deduction.
        temp[static_cast<std::size_t>(m - 1)] =
            swing * std::sin(m / 12.0 * 2 * kPi - kTempPhase) + mean - 0.0065 * site.height - 3;
    }
    return temp;
}

void recomputeSite(TSiteClimate& site) {
    site.monthTemp = month_temp_cha(site);
    site.optimalTilt = maxsun(site);
    site.tilt = site.optimalTilt;
    site.azimuth = 0;
    recomputeEnergy(site);
}

void recomputeEnergy(TSiteClimate& site) {
    const MonthSolar solar = month_solar(site);
    site.monthEnergy = solar.monthEnergy;
    site.yearEnergy = solar.yearEnergy;
}

}  // namespace juv
