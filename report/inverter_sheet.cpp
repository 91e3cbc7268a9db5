/*
 * Holds the data sheet of the chosen inverter as one fixed table: four blocks, each pairing a
 * designed caption with the name of the display whose text is its value.
 */
#include "report/inverter_sheet.h"

namespace juv {

const std::vector<DataSheetBlock>& inverterDataSheet() {
    // A function-local static, built once on the first call (the language makes that first
    // initialisation thread-safe) and returned by reference, so every caller reads the same vector
    // for the whole run.
    static const std::vector<DataSheetBlock> blocks{
        {"Inverter Data",
         {{"Allowed  temperature [Deg.C]", "Label93"},
          {"Protection type", "Label94"},
          {"Noise level [dB]", "Label95"},
          {"Communication interfaces", "Label96"},
          {"Isolation type ", "Label97"},
          {"Dimensions[mm*mm*mm]", "Label98"},
          {"Weight[kg]", "Label99"}}},
        {"DC Data",
         {{"Max. PV-generator power [KW]", "Label113"},
          {"Max. DC Voltage  [V]", "Label114"},
          {"MPPT voltage range [V] ", "Label115"},
          {"Max. DC current [A] ", "Label116"},
          {"Wiring connect type", "Label117"}}},
        {"AC Data",
         {{"Rated AC power [KW] ", "Label135"},
          {"Max.AC power[KW]", "Label47"},
          {"Grid voltage range [V]", "Label136"},
          {"Grid frequency range [Hz]", "Label137"},
          {"THD at rated output ", "Label138"},
          {"Power factor ", "Label139"}}},
        {"Efficiency",
         {{"Max. efficiency ", "Label150"}, {"Euro efficiency (at nom) ", "Label151"}}},
    };
    return blocks;
}

}  // namespace juv
