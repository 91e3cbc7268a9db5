/*
 * Turns a site's monthly horizontal irradiation into irradiation on a tilted, turned plane.
 * monthSky splits each month's mean day into hour-angle steps from sunrise to sunset and gives
 * each step a global, a diffuse and a beam share, plus the cosine of the zenith at that step.
 * Plane caches the trigonometry of the tilt and azimuth, and stepParts adds beam scaled by
 * incidence over zenith, sky diffuse and ground reflection for one step. yearSky builds the twelve
 * months once, so monthSolar, planeSteps and the tilt search reuse them for every plane they try.
 */
#include "engine/sky_model.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace juv::sky {

namespace {

constexpr double kRad = std::numbers::pi / 180;
constexpr double kSolarConstant = 1.367;  // [kW/m2]

// The plane's sines and cosines, taken once for all steps of all months.
struct Plane {
    double tilt = 0;
    double sinTilt = 0, cosTilt = 0, sinAzimuth = 0, cosAzimuth = 0;
};

// Angles are in degrees; azimuth 0 is the plane facing the equator in the northern hemisphere, as
// equatorAzimuth returns 0 there.
Plane plane(double tilt, double azimuth) {
    Plane p;
    p.tilt = tilt;
    p.sinTilt = std::sin(tilt * kRad);
    p.cosTilt = std::cos(tilt * kRad);
    p.sinAzimuth = std::sin(azimuth * kRad);
    p.cosAzimuth = std::cos(azimuth * kRad);
    return p;
}

// The three parts of one step on the plane; the plane total adds them in this order.
struct StepParts {
    double cosIncidence = 0, beamRatio = 0, beam = 0, diffuse = 0, ground = 0;
};

StepParts stepParts(const MonthSky& m, int step, const Plane& p) {
    const auto i = static_cast<std::size_t>(step);
    StepParts out;
    // Cosine of the angle between the sun and the plane's normal at the step's hour angle; it is
    // negative when the sun is behind the plane, and beamRatio clips that to 0.
    out.cosIncidence = m.sinDecl * m.sinLat * p.cosTilt -
                       m.sinDecl * m.cosLat * p.sinTilt * p.cosAzimuth +
                       m.cosDecl * m.cosLat * p.cosTilt * m.cosOmega[i] +
                       m.cosDecl * m.sinLat * p.sinTilt * p.cosAzimuth * m.cosOmega[i] +
                       m.cosDecl * p.sinTilt * p.sinAzimuth * m.sinOmega[i];
    // The cap of 10 keeps steps near the horizon from blowing up the beam: cosIncidence 0.5 over
    // cosZenith 0.02 would give 25 but gives 10. A step whose zenith cosine is not above 0 adds no
    // beam.
    out.beamRatio =
        m.cosZenith[i] > 0 ? std::min(std::max(0.0, out.cosIncidence) / m.cosZenith[i], 10.0) : 0.0;
    out.beam = m.beam[i] * out.beamRatio;
    // Sky diffuse seen by the plane is (1 + cos tilt) / 2, so a vertical plane gets half; ground
    // reflection takes the remaining (1 - cos tilt) / 2 of the horizontal global times the albedo.
    out.diffuse = m.diffuseStep[i] * (1 + p.cosTilt) / 2;
    out.ground = m.global[i] * kAlbedo * (1 - p.cosTilt) / 2;
    return out;
}

StepOnPlane onPlane(const MonthSky& m, int step, const Plane& p) {
    const StepParts parts = stepParts(m, step, p);
    StepOnPlane out;
    out.cosIncidence = parts.cosIncidence;
    out.beamRatio = parts.beamRatio;
    out.plane = parts.beam + parts.diffuse + parts.ground;
    return out;
}

double onPlane(const MonthSky& m, const Plane& p) {
    if (m.diffuseOnly) {
        // With no step under the sun, the whole daily total is treated as diffuse and split the
        // same way between sky and ground.
        return m.days * (m.daily * (1 + p.cosTilt) / 2 + m.daily * kAlbedo * (1 - p.cosTilt) / 2);
    }
    double sum = 0;
    // The mean day's steps are summed and then scaled by the days of the month.
    for (int s = 0; s < m.shares.count; ++s) sum += onPlane(m, s, p).plane;
    return m.days * sum;
}

}  // namespace

YearSky yearSky(const TSiteClimate& site) {
    YearSky months;
    for (int m = 0; m < 12; ++m) {
        months[static_cast<std::size_t>(m)] =
            monthSky(site.latitude, m, site.monthly[static_cast<std::size_t>(m)]);
    }
    return months;
}

// Example: n = 172 gives 360 * 456 / 365 ≈ 449.75°, whose sine is about 1, so about 23.45°.
double declination(int n) { return 23.45 * std::sin(360.0 * (284 + n) / 365 * kRad); }

double sunsetHourAngle(double latitude, double declination) {
    const double x = -std::tan(latitude * kRad) * std::tan(declination * kRad);
    // The clamp handles polar months: x above 1 gives 0 (the sun never rises) and x below -1 gives
    // 180 (the sun never sets).
    return std::acos(std::clamp(x, -1.0, 1.0)) / kRad;
}

double extraterrestrialDaily(double latitude, int n) {
    const double delta = declination(n) * kRad;
    const double phi = latitude * kRad;
    const double ws = sunsetHourAngle(latitude, declination(n)) * kRad;
    return 24 / std::numbers::pi * kSolarConstant * (1 + 0.033 * std::cos(360.0 * n / 365 * kRad)) *
           (std::cos(phi) * std::cos(delta) * std::sin(ws) + ws * std::sin(phi) * std::sin(delta));
}

double clearnessIndex(double daily, double extraterrestrial) {
    return extraterrestrial > 0 ? daily / extraterrestrial : 0.0;
}

double diffuseFraction(double clearness, double sunsetAngle) {
    // The clearness index is held to 0.3 ... 0.8 before either polynomial is used; short days
    // (sunset angle up to 81.4°) take the first set of coefficients.
    const double k = std::clamp(clearness, 0.3, 0.8);
    if (sunsetAngle <= 81.4) return 1.391 - 3.560 * k + 4.189 * k * k - 2.137 * k * k * k;
    return 1.311 - 3.022 * k + 3.427 * k * k - 1.821 * k * k * k;
}

// Each step is the centre of a 7.5° slice of hour angle, so step 0 is -176.25° and each following
// step adds 7.5°.
double stepHourAngle(int step) { return -176.25 + 7.5 * step; }

DayShares dayShares(double sunsetAngle) {
    DayShares d;
    const double ws = sunsetAngle * kRad;
    const double cosWs = std::cos(ws);
    const double a = 0.409 + 0.5016 * std::sin(ws - 60 * kRad);
    const double b = 0.6609 - 0.4767 * std::sin(ws - 60 * kRad);
    double sumT = 0, sumD = 0;
    for (int s = 0; s < kSteps; ++s) {
        const double omega = stepHourAngle(s);
        // Only steps strictly inside ±sunsetAngle are kept: a sunset angle of 90° keeps the 24
        // steps from -86.25° to 86.25°, and 0° keeps none.
        if (std::fabs(omega) >= sunsetAngle) continue;
        const auto i = static_cast<std::size_t>(d.count++);
        const double cosW = std::cos(omega * kRad);
        d.omega[i] = omega;
        d.rt[i] = (a + b * cosW) * (cosW - cosWs);
        d.rd[i] = cosW - cosWs;
        sumT += d.rt[i];
        sumD += d.rd[i];
    }
    // Normalising makes rt and rd each sum to 1, so the steps split the daily totals exactly; when
    // no step is kept this loop does not run, so no division by a zero sum happens.
    for (std::size_t i = 0; i < static_cast<std::size_t>(d.count); ++i) {
        d.rt[i] /= sumT;
        d.rd[i] /= sumD;
    }
    return d;
}

MonthSky monthSky(double latitude, int month, double monthlyHorizontal) {
    MonthSky m;
    // Month is taken modulo nothing: values outside 0 ... 11 are clamped to the first or last
    // month.
    const auto mi = static_cast<std::size_t>(std::clamp(month, 0, 11));
    m.meanDay = kMeanDay[mi];
    m.days = kMonthDays[mi];
    m.latitude = latitude;
    m.declination = declination(m.meanDay);
    m.sunsetAngle = sunsetHourAngle(latitude, m.declination);
    m.extraterrestrial = extraterrestrialDaily(latitude, m.meanDay);
    m.daily = monthlyHorizontal / m.days;
    m.clearness = clearnessIndex(m.daily, m.extraterrestrial);
    m.diffuse = diffuseFraction(m.clearness, m.sunsetAngle) * m.daily;
    m.sinLat = std::sin(latitude * kRad);
    m.cosLat = std::cos(latitude * kRad);
    m.sinDecl = std::sin(m.declination * kRad);
    m.cosDecl = std::cos(m.declination * kRad);
    // The negated comparison also stops on NaN, leaving shares empty so every plane total for the
    // month is 0.
    if (!(m.daily > 0)) return m;  // no light (or not a number): the month stays 0
    m.shares = dayShares(m.sunsetAngle);
    if (m.shares.count == 0) {
        m.diffuseOnly = true;
        return m;
    }
    for (std::size_t i = 0; i < static_cast<std::size_t>(m.shares.count); ++i) {
        const double omega = m.shares.omega[i] * kRad;
        m.cosOmega[i] = std::cos(omega);
        m.sinOmega[i] = std::sin(omega);
        m.global[i] = m.shares.rt[i] * m.daily;
        // The diffuse share is capped at the step's global value so the beam below never goes
        // negative.
        m.diffuseStep[i] = std::min(m.shares.rd[i] * m.diffuse, m.global[i]);
        m.beam[i] = m.global[i] - m.diffuseStep[i];
        m.cosZenith[i] = m.cosLat * m.cosDecl * m.cosOmega[i] + m.sinLat * m.sinDecl;
    }
    return m;
}

StepOnPlane stepOnPlane(const MonthSky& m, int step, double tilt, double azimuth) {
    // A step outside the month's counted steps yields a zero StepOnPlane.
    if (step < 0 || step >= m.shares.count) return {};
    return onPlane(m, step, plane(tilt, azimuth));
}

double monthOnPlane(const MonthSky& m, double tilt, double azimuth) {
    return onPlane(m, plane(tilt, azimuth));
}

PlaneYear planeSteps(const YearSky& sky, const MonthValues& temperatures, double tilt,
                     double azimuth) {
    const Plane p = plane(tilt, azimuth);
    PlaneYear year;
    for (std::size_t mi = 0; mi < sky.size(); ++mi) {
        const MonthSky& m = sky[mi];
        PlaneMonth& out = year[mi];
        out.days = m.days;
        out.temperature = temperatures[mi];
        // A month of a polar night keeps its light as a daily diffuse total only: it has
        // no step to count.
        out.count = m.diffuseOnly ? 0 : m.shares.count;
        for (int s = 0; s < out.count; ++s) {
            const StepParts parts = stepParts(m, s, p);
            PlaneStep& step = out.steps[static_cast<std::size_t>(s)];
            step.omega = m.shares.omega[static_cast<std::size_t>(s)];
            step.cosIncidence = parts.cosIncidence;
            step.beam = parts.beam;
            step.diffuse = parts.diffuse;
            step.ground = parts.ground;
        }
    }
    return year;
}

PlaneYear planeSteps(const TSiteClimate& site, double tilt, double azimuth) {
    return planeSteps(yearSky(site), monthTemperatures(site), tilt, azimuth);
}

MonthSolar monthSolar(const TSiteClimate& site) {
    const YearSky months = yearSky(site);
    const Plane p = plane(site.tilt, site.azimuth);
    MonthSolar out;
    for (std::size_t m = 0; m < months.size(); ++m) {
        out.monthEnergy[m] = onPlane(months[m], p);
        out.yearEnergy += out.monthEnergy[m];
    }
    return out;
}

int equatorAzimuth(double latitude) { return latitude >= 0 ? 0 : 180; }

int optimalTilt(const TSiteClimate& site) {
    const YearSky months = yearSky(site);
    const int azimuth = equatorAzimuth(site.latitude);
    int best = 0;
    double most = 0;
    // Every whole tilt from 0 to 90° is tried facing the equator; because only a strictly larger
    // year replaces the best, a tie keeps the lower tilt.
    for (int tilt = 0; tilt <= 90; ++tilt) {
        const Plane p = plane(tilt, azimuth);
        double year = 0;
        for (const MonthSky& m : months) year += onPlane(m, p);
        if (tilt == 0 || year > most) {
            most = year;
            best = tilt;
        }
    }
    return best;
}

MonthValues monthTemperatures(const TSiteClimate& site) {
    const MonthValues classic = month_temp_cha(site);
    if (site.latitude >= 0) return classic;
    MonthValues shifted{};
    // South of the equator, month m takes the value six months on: January (0) gets July's (6)
    // value.
    for (std::size_t m = 0; m < shifted.size(); ++m) shifted[m] = classic[(m + 6) % 12];
    return shifted;
}

}  // namespace juv::sky
