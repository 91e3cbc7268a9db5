// The numbers of a catalogue inverter that the calculations use.
#pragma once

#include "engine/design_state.h"

#include <optional>
#include <string>

namespace juv {

// The upper end of a data sheet's MPP range, the number after its "-" ("290-660": 660);
// empty when that does not read as a number.
std::optional<double> mppRangeTop(const std::string& mppRange);

// Limits of a model as the inverter page stores them when the model is chosen; the sizing
// assistant judges other models with the same numbers. maxAcPowerFactor scales the AC power.
TInverterLimits inverterLimits(const TInverterData& inverter, double maxAcPowerFactor);

}  // namespace juv
