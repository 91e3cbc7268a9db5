// Loss in the cable runs: one DC run per string, one AC run to the grid.
#pragma once

#include <string>

#include "engine/design_state.h"

namespace juv {

inline constexpr double kCopperResistivity = 1.7e-8;      // [ohm m]
inline constexpr double kAluminiumResistivity = 2.78e-8;  // [ohm m]
inline constexpr double kGridVoltage = 230;               // [V]

// The three inputs of a run as the page holds them.
struct TCableInput {
    std::string material;      // the chosen material item
    std::string length;        // single cable [m]
    std::string crossSection;  // [mm2]
};

// Grade of a loss rate [%]: cmNone up to 0, cmOk below 1.0, cmWarning from 1.0,
// cmDanger from 1.5.
TCheckMark lossRateMark(double lossRate);

// The DC run of `string`. Current from StringPower / MPP70; rate against MaxPVPower [W].
// `copper` is the material item that means copper, translated like the list items; any
// other material counts as aluminium. A length or cross-section that is not a number, or a
// cross-section that is not above 0, throws std::invalid_argument and leaves `run` as it
// was. With MPP70 at 0 the run carries nothing: results 0, cmNone, inUse false. A
// MaxPVPower of 0 leaves the rate unknown (rateKnown false, mark cmNone).
void dcCableLoss(TCableDesign& run, const TCableInput& input, const std::string& copper,
                 const TStringDesign& string, const TInverterLimits& limits);
// The same while the inverter in use has no data sheet: current, drop and loss depend on
// the string alone; the rate stays unknown.
void dcCableLoss(TCableDesign& run, const TCableInput& input, const std::string& copper,
                 const TStringDesign& string);

// The AC run. Current from ArrayPower70 [W] * EuroEfficiency at the grid voltage; rate
// against MaxACPower [kW]. Failures and the zero case (ArrayPower70 at 0) as for DC; a
// MaxACPower of 0 leaves the rate unknown.
void acCableLoss(TCableDesign& run, const TCableInput& input, const std::string& copper,
                 double arrayPower70, const TInverterLimits& limits);
// The same while the inverter in use has no data sheet: without its Euro efficiency only
// the resistance is known (lossKnown and rateKnown false).
void acCableLoss(TCableDesign& run, const TCableInput& input, const std::string& copper,
                 double arrayPower70);

}  // namespace juv
