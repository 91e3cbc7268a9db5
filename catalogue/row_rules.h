// What makes a catalogue row impossible. The one rule for every row that is checked:
// by juv-catalogue check over a whole catalogue, and by whatever refuses a row before
// it is stored or used.
#pragma once

#include <string>
#include <vector>

#include "catalogue/catalogue_rows.h"
#include "catalogue/schema.h"
#include "engine/design_state.h"

namespace juv {

// Lowest and highest site a catalogue may hold [m above sea level].
inline constexpr int kLowestSite = -500;
inline constexpr int kHighestSite = 9000;

// The faults of one row of `table`, one short English text each ("latitude 95 is beyond
// ±90"); empty for a sound row. Numbers must parse as the program reads them; then:
// - country_info: latitude within ±90, height from -500 to 9000 m, twelve monthly
//   values not negative;
// - panel_info: power, voltages, currents and area above 0, Voc above Vmpp, Isc above
//   Impp, the coefficients of Voc and Vmpp not positive, that of Isc not negative;
// - inverter_info: the five limits (DC power, maximum voltage, lowest MPP voltage,
//   maximum current, AC power) above 0, the two efficiencies numbers.
std::vector<std::string> rowFaults(const schema::Table& table, const ColumnText& row);

// The same rule for the records the program holds.
std::vector<std::string> moduleFaults(const TModuleData& module);
std::vector<std::string> inverterFaults(const TInverterData& inverter);
std::vector<std::string> siteFaults(const TSiteClimate& site);

}  // namespace juv
