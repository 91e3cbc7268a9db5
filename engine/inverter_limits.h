// The numbers of a catalogue inverter that the calculations use.
#pragma once

#include "engine/design_state.h"

namespace juv {

// Limits of a model as the inverter page stores them when the model is chosen; the sizing
// assistant judges other models with the same numbers. maxAcPowerFactor scales the AC power.
TInverterLimits inverterLimits(const TInverterData& inverter, double maxAcPowerFactor);

}  // namespace juv
