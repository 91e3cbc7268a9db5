// Sky model: monthly irradiation on a tilted, turned plane from the monthly global
// horizontal irradiation of a site, by the textbook route of a mean day per month:
// extraterrestrial irradiation, the Erbs et al. (1982) monthly diffuse fraction, the
// Collares-Pereira and Rabl (1979) and Liu and Jordan hourly shares of a day in half
// hours, beam on the plane by the incidence angle, isotropic sky diffuse and ground
// reflection (albedo 0.2). Pure functions of their arguments; toolkit-free.
#pragma once

#include <array>

#include "engine/design_state.h"
#include "engine/site_model.h"

namespace juv::sky {

// Mean day of each month (day of the year) and the month's length; January first.
inline constexpr std::array<int, 12> kMeanDay = {17,  47,  75,  105, 135, 162,
                                                 198, 228, 258, 288, 318, 344};
inline constexpr std::array<int, 12> kMonthDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
inline constexpr double kAlbedo = 0.2;
// Half-hour steps of a day.
inline constexpr int kSteps = 48;

// 1. Declination on day n [deg].
double declination(int n);
// 2. Sunset hour angle at a latitude for a declination [deg], 0 (polar night) .. 180
// (polar day).
double sunsetHourAngle(double latitude, double declination);
// 3. Extraterrestrial irradiation on a horizontal plane on day n [kWh/m2 per day].
double extraterrestrialDaily(double latitude, int n);
// 4. Clearness index of a day: H / H0, 0 when H0 <= 0. Not clamped.
double clearnessIndex(double daily, double extraterrestrial);
// 5. Erbs' monthly diffuse fraction; K is clamped to 0.3 .. 0.8 here.
double diffuseFraction(double clearness, double sunsetAngle);

// 6. The half-hour steps of the mean day that have the sun above the horizon, with the
// shares of the day's global (rt) and diffuse (rd) irradiation; each share sums to 1.
struct DayShares {
    int count = 0;
    std::array<double, kSteps> omega{};  // hour angle of the step's midpoint [deg]
    std::array<double, kSteps> rt{};
    std::array<double, kSteps> rd{};
};
DayShares dayShares(double sunsetAngle);
// Hour angle of the midpoint of step 0 .. 47 [deg].
double stepHourAngle(int step);

// Everything of a month that does not depend on the plane: steps 1 .. 6 and the
// irradiation of every counted step.
struct MonthSky {
    int meanDay = 0, days = 0;
    double latitude = 0;
    double declination = 0, sunsetAngle = 0;  // [deg]
    double extraterrestrial = 0;              // H0 [kWh/m2 per day]
    double daily = 0;                         // H [kWh/m2 per day]
    double clearness = 0;                     // K, not clamped
    double diffuse = 0;                       // Hd [kWh/m2 per day]
    // The sun is below the horizon all through the mean day, yet the month had light:
    // that light is taken as sky diffuse so that no measured irradiation is lost.
    bool diffuseOnly = false;
    DayShares shares;
    std::array<double, kSteps> global{}, diffuseStep{}, beam{};  // I, Id, Ib [kWh/m2]
    std::array<double, kSteps> cosZenith{};
    // Sines and cosines the incidence angle needs, taken once per month.
    double sinLat = 0, cosLat = 0, sinDecl = 0, cosDecl = 0;
    std::array<double, kSteps> cosOmega{}, sinOmega{};
};
MonthSky monthSky(double latitude, int month, double monthlyHorizontal);

// 7. One counted step (index into m.shares) on the plane: incidence, beam ratio and
// irradiation [kWh/m2]. Steps outside give zeros.
struct StepOnPlane {
    double cosIncidence = 0, beamRatio = 0, plane = 0;
};
StepOnPlane stepOnPlane(const MonthSky& m, int step, double tilt, double azimuth);

// The twelve months of a site, January first.
using YearSky = std::array<MonthSky, 12>;
YearSky yearSky(const TSiteClimate& site);

// The counted steps of every month on one plane, for calculations that need more than
// the month's total (the loss chain): a counted step is one with |omega| < omega_s in a
// month with light. A step whose cos theta is not above 0 still brings its diffuse and
// ground light. Bp + Dp + Gp of a step is its StepOnPlane::plane, exactly.
struct PlaneStep {
    double omega = 0;         // hour angle of the step's midpoint [deg]
    double cosIncidence = 0;  // cos theta
    double beam = 0;          // Bp = Ib Rb [kWh/m2 in the half hour]
    double diffuse = 0;       // Dp = Id (1 + cos beta) / 2 [kWh/m2 in the half hour]
    double ground = 0;        // Gp = I rho (1 - cos beta) / 2 [kWh/m2 in the half hour]
};
struct PlaneMonth {
    int days = 0;            // D
    double temperature = 0;  // the month's temperature [degC]
    int count = 0;           // counted steps; steps[count..] are zeros
    std::array<PlaneStep, kSteps> steps{};
};
using PlaneYear = std::array<PlaneMonth, 12>;
// Every plane of one site shares `sky` (computed once); `temperatures` by calendar month.
PlaneYear planeSteps(const YearSky& sky, const MonthValues& temperatures, double tilt,
                     double azimuth);
// The site's sky and the sky model's temperatures (monthTemperatures).
PlaneYear planeSteps(const TSiteClimate& site, double tilt, double azimuth);

// 8. The month on the plane: the days times the sum over the steps [kWh/m2].
double monthOnPlane(const MonthSky& m, double tilt, double azimuth);
// The twelve months and their sum for the site's tilt and azimuth.
MonthSolar monthSolar(const TSiteClimate& site);

// 9. Whole tilt 0 .. 90 with the greatest year for the plane facing the equator; the
// smaller tilt on a tie.
int optimalTilt(const TSiteClimate& site);
// Azimuth of the plane facing the equator: 0 (south) north of it, 180 south of it.
int equatorAzimuth(double latitude);

// 10. Monthly temperatures: the classic curve, six months on south of the equator.
MonthValues monthTemperatures(const TSiteClimate& site);

}  // namespace juv::sky
