// A site given by its coordinates: which cell of the 1° irradiation grid holds it, how
// far it lies from another place, and how both are written.
#pragma once

#include <array>
#include <string>

namespace juv {

// A site given by its coordinates instead of picked from the catalogue's lists.
struct CoordinateSite {
    double latitude = 0;   // [deg], north positive
    double longitude = 0;  // [deg], east positive
    int height = 0;        // [m]
    std::string name;
    std::array<double, 12> monthly{};  // surface radiation per month, as a catalogue site's
    bool operator==(const CoordinateSite&) const = default;
};

// Ranges the coordinates dialog accepts.
inline constexpr double kMaxLatitude = 90;    // [deg]
inline constexpr double kMaxLongitude = 180;  // [deg]
inline constexpr int kLowestHeight = -500;    // [m]
inline constexpr int kHighestHeight = 9000;   // [m]

struct GridCorner {
    int lat = 0;  // -90 .. 89
    int lon = 0;  // -180 .. 179
    bool operator==(const GridCorner&) const = default;
};

// The lower-left corner of the cell that holds the point. The north pole belongs to the
// top row of cells; longitude 180 is longitude -180. The point must lie within range.
GridCorner gridCellOf(double latitude, double longitude);

// Whether the point lies within ±90 and ±180 (and is a number at all).
bool coordinatesInRange(double latitude, double longitude);

// Great-circle distance [km] on a sphere of the earth's mean radius.
double distanceKm(double latitude1, double longitude1, double latitude2, double longitude2);

// `value` to `digits` significant digits in plain notation: 57.4 -> "57", 126 -> "130",
// 5.25 -> "5.3", 0.0412 -> "0.041", 0 -> "0".
std::string formatSignificant(double value, int digits);

// The default name of a site by coordinates: "48.37, 10.90".
std::string coordinatesName(double latitude, double longitude);

}  // namespace juv
