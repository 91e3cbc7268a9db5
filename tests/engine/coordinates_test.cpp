// The grid cell of a point, distances and the texts of the coordinates dialog.
#include "engine/coordinates.h"

#include <gtest/gtest.h>

#include <cmath>

namespace juv {
namespace {

TEST(Coordinates, TheCellIsTheOneWhoseLowerLeftCornerIsBelowThePoint) {
    const struct {
        double lat, lon;
        GridCorner cell;
    } cases[] = {
        {48.37, 10.9, {48, 10}},      {48, 10, {48, 10}},
        {-33.87, 151.21, {-34, 151}}, {-0.01, -0.01, {-1, -1}},
        {-90, -180, {-90, -180}},     {90, 0, {89, 0}},  // the pole lies in the top row
        {12.5, 180, {12, -180}},                         // 180 east is 180 west
        {89.999, 179.999, {89, 179}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(gridCellOf(c.lat, c.lon), c.cell) << c.lat << ", " << c.lon;
    }
    EXPECT_TRUE(coordinatesInRange(90, -180));
    EXPECT_FALSE(coordinatesInRange(90.01, 0));
    EXPECT_FALSE(coordinatesInRange(0, 180.01));
    EXPECT_FALSE(coordinatesInRange(std::nan(""), 0));
}

TEST(Coordinates, DistanceOnTheEarth) {
    // Berlin to Munich, about 504 km; a degree of latitude, 111.2 km; across the date line.
    EXPECT_NEAR(distanceKm(52.5244, 13.4105, 48.1374, 11.5755), 504.4, 0.5);
    EXPECT_NEAR(distanceKm(10, 20, 11, 20), 111.19, 0.01);
    EXPECT_NEAR(distanceKm(0, 179.5, 0, -179.5), 111.19, 0.01);
    EXPECT_EQ(distanceKm(48.37, 10.9, 48.37, 10.9), 0);
}

TEST(Coordinates, TwoSignificantDigits) {
    const struct {
        double km;
        const char* text;
    } cases[] = {{57.4, "57"},  {126, "130"}, {125, "130"},   {5.25, "5.3"}, {0.0412, "0.041"},
                 {99.6, "100"}, {9.96, "10"}, {1234, "1200"}, {0, "0"},      {19990, "20000"}};
    for (const auto& c : cases) EXPECT_EQ(formatSignificant(c.km, 2), c.text) << c.km;
}

TEST(Coordinates, TheDefaultNameHasTwoDecimals) {
    EXPECT_EQ(coordinatesName(48.37, 10.9), "48.37, 10.90");
    EXPECT_EQ(coordinatesName(-33.8688, 151.2093), "-33.87, 151.21");
}

}  // namespace
}  // namespace juv
