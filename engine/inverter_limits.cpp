/*
 * Turns a catalogue inverter's data into the limits the calculations use. Most fields are copied
 * or scaled directly; the MPP upper voltage is read from the range text and the input count from
 * the model text.
 */
#include "engine/inverter_limits.h"

#include "engine/inverter_inputs.h"
#include "engine/number_parse.h"

namespace juv {

std::optional<double> mppRangeTop(const std::string& mppRange) {
    // Only the first dash splits the text; the part after it must parse as a number.
    const std::size_t dash = mppRange.find('-');
    double top = 0;
    // A text without a dash, or with an unreadable part after it, leaves MaxMPPVoltage empty
    // rather than 0.
    if (dash == std::string::npos || !parseReal(mppRange.substr(dash + 1), top))
        return std::nullopt;
    return top;
}

TInverterLimits inverterLimits(const TInverterData& inverter, double maxAcPowerFactor) {
    TInverterLimits limits;
    limits.MaxPVPower = inverter.power_DC_MAX_value * 1000;
    limits.MaxDCVoltage = inverter.max_v_value;
    limits.MinMPPVoltage = inverter.MPP_min_value;
    limits.MaxMPPVoltage = mppRangeTop(inverter.mpp_range);
    // Two inputs share the one MaxDCCurrent below as the limit of each input.
    limits.Inputs = hasTwoInputs(inverter.inverter_type) ? 2 : 1;
    limits.MaxDCCurrent = inverter.input_maxI_value;
    limits.MaxACPower = inverter.output_ACpower_value * maxAcPowerFactor;
    limits.RatedACPower = inverter.output_ACpower_value * 1000;
    limits.EuroEfficiency = inverter.xiaolv_erding_value;
    limits.MaxEfficiency = inverter.xiaolv_zuida_value;
    return limits;
}

}  // namespace juv
