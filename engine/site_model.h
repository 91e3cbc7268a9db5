// Site model: monthly temperatures, optimal tilt and monthly specific energy of a
// fixed PV plane, derived day by day over a 365-day year from one catalogue site.
// Pure functions of their arguments; toolkit-free.
#pragma once

#include <array>

#include "engine/design_state.h"

namespace juv {

// One value per day of the year; index 0 is day 1 (1 January), index 364 day 365.
using DayValues = std::array<double, 365>;
// One value per month; index 0 is January.
using MonthValues = std::array<double, 12>;

// Month 1..12 of a day number 1..365 (no leap day). Days outside are clamped.
int month(int day);

// Solar declination of every day [deg].
DayValues c();

// Day length of every day at `latitude` [deg], including the horizon depression [h].
DayValues D(double latitude);

// Sum of the day lengths of days first..last at `latitude` [h]; day 0 adds nothing.
double addResult_L(double latitude, int first, int last);

// Total day length of each calendar month at `latitude` [h].
MonthValues L(double latitude);

// Daily term of the tilted plane for a tilt in whole degrees [deg], no azimuth.
DayValues E(double latitude, int tilt);
DayValues E(const TSiteClimate& site, int tilt);

// Daily azimuth factor for the site's latitude, tilt and azimuth; 1 for azimuth 0
// or tilt 0.
DayValues II(const TSiteClimate& site);

struct MonthSolar {
    MonthValues monthEnergy{};  // [kWh/kWp], January first
    double yearEnergy = 0;      // [kWh/kWp], sum of every daily term
};

// Monthly and yearly specific energy for the site's tilt and azimuth. A day whose
// term is negative, or whose daily sum at azimuth 0 is not positive, adds nothing.
MonthSolar month_solar(const TSiteClimate& site);

// Optimal tilt 0..90 [deg]: the smallest tilt with the greatest yearly sum, or 0 when
// no tilt beats tilt 1.
int maxsun(const TSiteClimate& site);

// Monthly ambient temperatures from latitude and height [degC].
MonthValues month_temp_cha(const TSiteClimate& site);

// A site has just been stored: derives monthTemp and optimalTilt, sets tilt to the
// optimal tilt and azimuth to 0, then derives monthEnergy and yearEnergy.
void recomputeSite(TSiteClimate& site);

// Tilt or azimuth changed: derives monthEnergy and yearEnergy only.
void recomputeEnergy(TSiteClimate& site);

}  // namespace juv
