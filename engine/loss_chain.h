// The loss chain of the sky model: from the irradiation on the plane to the energy fed
// into the grid, half hour by half hour of each month's mean day. Reflection by the
// ASHRAE incidence-angle modifier (b0 = 0.05), cell temperature by the NOCT model, the
// DC losses as fractions, the inverter's part-load curve of Dobos (2014, NREL/TP-6A20-62641)
// with its AC power limit, then the AC cable and availability. Pure functions; toolkit-free.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/design_state.h"
#include "engine/site_model.h"
#include "engine/sky_model.h"

namespace juv {

// DC cables as a fraction of the array's power: the three DC runs' powerLoss [W] over the
// strings' summed StringPower [W]. Runs not in use, or whose loss is unknown, add nothing;
// 0 without array power.
double dcCableLossFraction(const TCableDesign& a, const TCableDesign& b, const TCableDesign& c,
                           double totalPower);
// The AC cable as a fraction: its powerLoss [W] / (ArrayPower70 [W] * EuroEfficiency);
// 0 when that power is 0 or the run's loss is unknown.
double acCableLossFraction(const TCableDesign& ac, double arrayPower70, double euroEfficiency);

// Temperature coefficient of a module's power [% per K], signed: mpp_mx [mV/K per module]
// over its MPP_V [V]. 0 without an MPP voltage.
double powerCoefficient(const TModuleData& module);

// One string in use, and which of the planes given to the chain it faces.
struct ChainString {
    double stringPower = 0;       // StringPower [W]
    double powerCoefficient = 0;  // gamma [% per K], signed
    std::size_t plane = 0;        // index into the planes; 0 is the site plane
    int string = 0;               // which string it is: 0 A, 1 B, 2 C
};
// The strings in use among A, B and C (StringPower above 0), in that order, all on plane 0.
std::vector<ChainString> chainStrings(const TStringDesign& a, const TStringDesign& b,
                                      const TStringDesign& c);

struct ChainInverter {
    double acPower = 0;         // output_ACpower [kW]
    double euroEfficiency = 0;  // xiaolv_erding [fraction]
};
ChainInverter chainInverter(const TInverterData& inverter);

struct LossChainInput {
    // The steps of each plane in use, all from the same site sky; planes[0] is the site
    // plane. The months' temperatures are those of planes[0].
    std::vector<sky::PlaneYear> planes;
    std::vector<ChainString> strings;
    ChainInverter inverter;
    TLossSettings losses;
    double dcCable = 0;  // fraction, see dcCableLossFraction
    double acCable = 0;  // fraction, see acCableLossFraction
    // The site's own monthly temperatures by calendar month [degC], when the catalogue
    // holds all twelve; otherwise the sky model's.
    std::optional<MonthValues> siteTemperatures;
};

// The loss diagram's entries, in order. Each is the energy after its stage.
inline constexpr std::array<const char*, 16> kLossStages = {"Irradiation at STC",
                                                            "Reflection",
                                                            "Temperature",
                                                            "Soiling",
                                                            "Shading",
                                                            "Snow",
                                                            "Mismatch",
                                                            "Connections",
                                                            "Light-induced degradation",
                                                            "Nameplate",
                                                            "Age",
                                                            "DC cables",
                                                            "Inverter efficiency",
                                                            "Inverter power limit",
                                                            "AC cable",
                                                            "Availability"};

struct LossEntry {
    std::string name;   // one of kLossStages
    double energy = 0;  // after this stage and all before it [kWh]
    double change = 0;  // energy minus the previous entry's [kWh]: a loss below 0, a gain
                        // (a cold "Temperature") above; 0 for the first entry
};

struct LossChainResult {
    double yield = 0;                  // [kWh], equals the last diagram entry
    MonthValues monthlyEnergy{};       // AC energy [kWh], January first
    MonthValues monthlyIrradiation{};  // on the site plane (planes[0]) [kWh/m2]
    // Per plane given: its monthly irradiation [kWh/m2].
    std::vector<MonthValues> planeIrradiation;
    // Per string: its DC energy after the DC losses [kWh]; its share of the sum is its share
    // of the yield, as every later stage treats the strings' sum alike.
    std::vector<double> stringEnergy;
    std::vector<LossEntry> diagram;  // the sixteen entries of kLossStages
    // Yield over the "Irradiation at STC" entry [%]; empty when that entry is 0.
    std::optional<double> performanceRatio;
    // Yield over TotalPower / 1000 [kWh/kWp]; empty without array power.
    std::optional<double> specificYield;
};

// A string's plane index that is not among the planes throws std::out_of_range.
LossChainResult lossChain(const LossChainInput& input);

// The input of a design: the strings in use, each on its plane (Planes; planes[0] is the site
// plane of Site.tilt and Site.azimuth, and an own plane of the same angles is that one), the
// inverter in use, the cable fractions of its runs (the AC one with Limits.EuroEfficiency),
// the design's loss settings, the site's own temperatures when it has them, and the sky
// model's steps of each plane in use.
LossChainInput lossChainInput(const TDesignProject& design);

// The angles a string in use faces in the chain: its own plane's, or the site's.
struct PlaneAngles {
    int tilt = 0, azimuth = 0;  // [deg]
    bool operator==(const PlaneAngles&) const = default;
};
PlaneAngles planeAngles(const TDesignProject& design, int string);

// A string in use on its plane, as the Result page's and the report's table of planes and
// chart show it.
struct StringPlaneFigures {
    int string = 0;  // 0 A, 1 B, 2 C
    bool own = false;
    PlaneAngles angles;
    MonthValues irradiation{};   // on its plane by month [kWh/m2]
    double yearIrradiation = 0;  // [kWh/m2]
    double share = 0;            // of the yield [%]; 0 when no string yields
};
// The strings of `result`, which lossChain computed from lossChainInput(design), in order.
std::vector<StringPlaneFigures> stringPlaneFigures(const TDesignProject& design,
                                                   const LossChainResult& result);
// The planes in use, each once in the order of its first string, named by its strings and
// angles: "A, C: 30°, 0°".
struct PlaneSeriesFigures {
    std::string name;
    MonthValues irradiation{};  // [kWh/m2]
};
std::vector<PlaneSeriesFigures> planeSeries(const std::vector<StringPlaneFigures>& strings);
// "0.0" kWh/m2 and "0.0%".
std::string planeIrradiationText(const StringPlaneFigures& figures);
std::string planeShareText(const StringPlaneFigures& figures);

// The results as the pages show them: yield "0.0" (kWh), performance ratio "0.0%",
// specific yield "0", each diagram entry "0.0" (kWh). No figure, no text.
struct LossChainTexts {
    std::string yield, performanceRatio, specificYield;
    std::vector<std::pair<std::string, std::string>> diagram;  // name, energy
};
LossChainTexts lossChainTexts(const LossChainResult& result);

}  // namespace juv
