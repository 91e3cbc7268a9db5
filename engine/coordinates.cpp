/*
 * Maps a coordinate pair to the lower-left corner of its whole-degree grid cell, checks that the
 * pair lies within ±90 and ±180, measures the great-circle distance between two points by the
 * haversine formula, and writes numbers as text, either to a given count of significant digits or
 * as a name of two-decimal coordinates. The functions share no state, and every text goes through
 * formatFixed.
 */
#include "engine/coordinates.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/number_format.h"

namespace juv {

// Flooring moves negative values down, so -0.5 lies in cell -1. For 48.37, 10.90 the result is
// {48, 10}; latitude 90 is held to 89, and longitude 180 becomes -180.
GridCorner gridCellOf(double latitude, double longitude) {
    int lat = static_cast<int>(std::floor(latitude));
    int lon = static_cast<int>(std::floor(longitude));
    lat = std::min(lat, static_cast<int>(kMaxLatitude) - 1);
    if (lon >= static_cast<int>(kMaxLongitude)) lon -= 360;
    return {lat, lon};
}

bool coordinatesInRange(double latitude, double longitude) {
    return latitude >= -kMaxLatitude && latitude <= kMaxLatitude && longitude >= -kMaxLongitude &&
           longitude <= kMaxLongitude;
}

double distanceKm(double latitude1, double longitude1, double latitude2, double longitude2) {
    constexpr double kEarthRadiusKm = 6371.0;
    constexpr double kRadians = std::numbers::pi / 180;
    const double phi1 = latitude1 * kRadians;
    const double phi2 = latitude2 * kRadians;
    const double dPhi = phi2 - phi1;
    const double dLambda = (longitude2 - longitude1) * kRadians;
    // Haversine: exact for the sphere, and steady for short distances.
    const double a = std::sin(dPhi / 2) * std::sin(dPhi / 2) + std::cos(phi1) * std::cos(phi2) *
                                                                   std::sin(dLambda / 2) *
                                                                   std::sin(dLambda / 2);
    // Rounding can push sqrt(a) a little above 1 for near-antipodal points, which would put asin
    // outside its domain; the min keeps it at 1.
    return 2 * kEarthRadiusKm * std::asin(std::min(1.0, std::sqrt(a)));
}

// A value of 0, inf or nan gives "0", because log10 of it would not yield a usable magnitude.
std::string formatSignificant(double value, int digits) {
    if (value == 0 || !std::isfinite(value)) return "0";
    const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    const int decimals = digits - 1 - magnitude;
    // Whole tens and hundreds by a whole factor, so that 126 becomes exactly 130.
    const double rounded =
        decimals >= 0 ? std::round(value * std::pow(10.0, decimals)) / std::pow(10.0, decimals)
                      : std::round(value / std::pow(10.0, -decimals)) * std::pow(10.0, -decimals);
    // 99.6 to two digits is 100: the rounding may carry into a new digit.
    const int after = static_cast<int>(std::floor(std::log10(std::fabs(rounded))));
    // For 99.6 to two digits, rounded is 100, after is 2, and shown is max(0, -1) = 0, which gives
    // "100". For 0.0412, after is -2 and shown is 3, which gives "0.041".
    const int shown = std::max(0, digits - 1 - after);
    return formatFixed(rounded, shown);
}

std::string coordinatesName(double latitude, double longitude) {
    return formatFixed(latitude, 2) + ", " + formatFixed(longitude, 2);
}

}  // namespace juv
