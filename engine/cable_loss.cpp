#include "engine/cable_loss.h"

#include <optional>
#include <stdexcept>

#include "engine/number_parse.h"

namespace juv {

TCheckMark lossRateMark(double lossRate) {
    if (lossRate >= 1.5) return cmDanger;
    if (lossRate >= 1.0) return cmWarning;
    if (lossRate > 0) return cmOk;
    return cmNone;  // no loss, or no rate at all (nan)
}

namespace {

// Parses and stores the inputs and the resistance. Everything is parsed before the record
// is touched, so a bad text changes nothing.
void setConductor(TCableDesign& run, const TCableInput& input, const std::string& copper) {
    double length = 0;
    double crossSection = 0;
    if (!parseReal(input.length, length)) {
        throw std::invalid_argument("cable length is not a number: " + input.length);
    }
    if (!parseReal(input.crossSection, crossSection)) {
        throw std::invalid_argument("cable cross-section is not a number: " + input.crossSection);
    }
    if (!(crossSection > 0)) {
        throw std::invalid_argument("cable cross-section is not positive: " + input.crossSection);
    }
    run.material = input.material;
    run.resistivity = input.material == copper ? kCopperResistivity : kAluminiumResistivity;
    run.length = length;
    run.crossSection = crossSection;
    // One conductor length, no return conductor; mm2 to m2 gives the 10^6.
    run.resistance = run.resistivity * run.length / run.crossSection * 1000000;
}

void clearResults(TCableDesign& run) {
    run.current = 0;
    run.voltageDrop = 0;
    run.powerLoss = 0;
    run.lossRate = 0;
    run.mark = cmNone;
    run.lossKnown = false;
    run.rateKnown = false;
}

void setIdle(TCableDesign& run) {
    run.resistance = 0;
    clearResults(run);
    run.inUse = false;
}

// current [A], when it can be known; powerBasis: the maximum power the rate refers
// to [W], when the inverter's data sheet gives one. A basis of 0 leaves the rate
// unknown rather than infinite.
void setLoss(TCableDesign& run, std::optional<double> current, std::optional<double> powerBasis) {
    clearResults(run);
    run.inUse = true;
    if (!current) return;
    run.current = *current;
    run.voltageDrop = run.current * run.resistance;
    run.powerLoss = run.current * run.current * run.resistance;
    run.lossKnown = true;
    if (!powerBasis || *powerBasis == 0) return;
    run.lossRate = run.powerLoss / *powerBasis * 100;
    run.mark = lossRateMark(run.lossRate);
    run.rateKnown = true;
}

void dcRun(TCableDesign& run, const TCableInput& input, const std::string& copper,
           const TStringDesign& string, const TInverterLimits* limits) {
    setConductor(run, input, copper);
    if (string.MPP70 == 0) {
        setIdle(run);
        return;
    }
    setLoss(run, string.StringPower / string.MPP70,
            limits ? std::optional<double>(limits->MaxPVPower) : std::nullopt);
}

void acRun(TCableDesign& run, const TCableInput& input, const std::string& copper,
           double arrayPower70, const TInverterLimits* limits) {
    setConductor(run, input, copper);
    if (arrayPower70 == 0) {
        setIdle(run);
        return;
    }
    if (!limits) {
        setLoss(run, std::nullopt, std::nullopt);
        return;
    }
    setLoss(run, arrayPower70 * limits->EuroEfficiency / kGridVoltage, limits->MaxACPower * 1000);
}

}  // namespace

void dcCableLoss(TCableDesign& run, const TCableInput& input, const std::string& copper,
                 const TStringDesign& string, const TInverterLimits& limits) {
    dcRun(run, input, copper, string, &limits);
}

void dcCableLoss(TCableDesign& run, const TCableInput& input, const std::string& copper,
                 const TStringDesign& string) {
    dcRun(run, input, copper, string, nullptr);
}

void acCableLoss(TCableDesign& run, const TCableInput& input, const std::string& copper,
                 double arrayPower70, const TInverterLimits& limits) {
    acRun(run, input, copper, arrayPower70, &limits);
}

void acCableLoss(TCableDesign& run, const TCableInput& input, const std::string& copper,
                 double arrayPower70) {
    acRun(run, input, copper, arrayPower70, nullptr);
}

}  // namespace juv
