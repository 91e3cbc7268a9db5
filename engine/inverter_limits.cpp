#include "engine/inverter_limits.h"

namespace juv {

TInverterLimits inverterLimits(const TInverterData& inverter, double maxAcPowerFactor) {
    TInverterLimits limits;
    limits.MaxPVPower = inverter.power_DC_MAX_value * 1000;
    limits.MaxDCVoltage = inverter.max_v_value;
    limits.MinMPPVoltage = inverter.MPP_min_value;
    limits.MaxDCCurrent = inverter.input_maxI_value;
    limits.MaxACPower = inverter.output_ACpower_value * maxAcPowerFactor;
    limits.EuroEfficiency = inverter.xiaolv_erding_value;
    limits.MaxEfficiency = inverter.xiaolv_zuida_value;
    return limits;
}

}  // namespace juv
