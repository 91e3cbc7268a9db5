// What makes a catalogue row impossible. The one rule for every row that is checked: by
// every read of a row the program uses, by juv-catalogue check over a whole catalogue, and
// (catalogue/record_rules.h) by the entry forms and import-modules before they write.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/column_text.h"
#include "catalogue/schema.h"

namespace juv {

// Lowest and highest site a catalogue may hold [m above sea level].
inline constexpr int kLowestSite = -500;
inline constexpr int kHighestSite = 9000;

// Lowest and highest monthly mean air temperature a site may have [degC].
inline constexpr double kLowestTemperature = -90;
inline constexpr double kHighestTemperature = 60;

// One fault of a row: the rule it breaks, the column, and the line juv-catalogue check
// prints for it.
struct RowFault {
    enum class Rule {
        NotANumber,      // a column the program converts does not parse
        NotAboveZero,    // a quantity that must be above 0
        NotAbove,        // a value that must exceed the one of `other` (Voc over Vmpp)
        Beyond,          // outside its range (latitude, height)
        Negative,        // a monthly value below 0
        UnexpectedSign,  // a temperature coefficient of the other sign
    };
    Rule rule;
    const schema::Column* column;
    const schema::Column* other;  // NotAbove only
    std::string text;             // "Voc 29 is not above Vmpp 30"
};

// What every read of a row of `table` refuses: each column the program converts that does
// not parse, then the impossible values below, in the order of impossibleValues.
std::vector<RowFault> readFaults(const schema::Table& table, const ColumnText& row);

// The values of one row of `table` that cannot exist, one short English text each
// ("latitude 95 is beyond ±90"); empty for a possible row. A number that does not parse
// is not named here (reading the row refuses it anyway).
// - country_info: latitude within ±90, height from -500 to 9000 m, twelve monthly
//   values not negative;
// - panel_info: power, voltages, currents and area above 0, Voc above Vmpp, Isc above
//   Impp;
// - inverter_info: the five limits (DC power, maximum voltage, lowest MPP voltage,
//   maximum current, AC power) above 0;
// - irradiation_grid: a corner of the grid (lat -90 .. 89, lon -180 .. 179), twelve
//   monthly values not negative;
// - site_position: latitude within ±90, longitude within ±180.
// Every read of a catalogue row refuses a row with any of these as it refuses one whose
// numbers do not convert.
std::vector<std::string> impossibleValues(const schema::Table& table, const ColumnText& row);
// Throws CatalogueError naming the impossible values of the row, if it has any.
void refuseImpossible(const schema::Table& table, const ColumnText& row);

// The number of a column of the row being judged; nullopt when it does not parse.
using NumberOrNone = std::function<std::optional<double>(const schema::Column&)>;
// The same two over numbers already read (a record that has just been read from the row):
// the same texts, without parsing the row's texts again.
std::vector<std::string> impossibleNumbers(const schema::Table& table, const NumberOrNone& row);
void refuseImpossibleNumbers(const schema::Table& table, const NumberOrNone& row);

// Everything juv-catalogue check names in one row: each number the program converts that
// does not parse, the impossible values above, on panel_info the temperature
// coefficients of an unexpected sign (of Voc and Vmpp positive, of Isc negative), and on
// country_info the site temperatures that reads leave out (siteTemperatureFaults).
std::vector<std::string> rowFaults(const schema::Table& table, const ColumnText& row);

// What is wrong with one monthly temperature given as `text` ("temp_jul 75 is beyond
// -90 .. 60 °C", "jan \"warm\" is not a number", naming it `what`); nullopt for a plain
// decimal number within kLowestTemperature .. kHighestTemperature.
std::optional<std::string> temperatureFault(std::string_view what, const std::string& text);

// The faults of a site's temperatures (schema::kSiteTemperatures) that make every read take
// the site as one without them: a month that is not a temperature a site may have, and
// some months empty beside others given. None when all twelve are good or all are empty.
// The rows stay readable: only juv-catalogue check names these.
std::vector<std::string> siteTemperatureFaults(const ColumnText& row);

}  // namespace juv
