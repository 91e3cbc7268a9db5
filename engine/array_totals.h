// Figures of the whole PV array (strings A, B and C together) and the energy of a string.
#pragma once

#include <array>
#include <optional>

#include "engine/design_state.h"

namespace juv {

struct TArrayTotals {
    int TotalModuleCount = 0;
    double TotalPower = 0;  // [W]
    double TotalArea = 0;   // [m2]
    // MaxPVPower / TotalPower [%]. Empty when TotalPower is 0 (only catalogue modules of
    // power 0 get there) or when there is no inverter data: the ratio is then undefined,
    // so nothing is shown rather than inf or nan, and RatioMark is cmNone.
    std::optional<double> PowerRatio;
    TCheckMark RatioMark = cmNone;
    // TotalPower / RatedACPower, the DC/AC ratio designers size by. Empty without power or
    // without a rated AC power; it has no mark.
    std::optional<double> DcAcRatio;
    double ArrayPower70 = 0;  // sum of Power70 [W]
};

// Sum of the three ModuleCount, wrapping at 32 bits like the counts themselves.
int totalModuleCount(const TStringDesign& a, const TStringDesign& b, const TStringDesign& c);

// Totals over the three strings as they stand; a string not in use has ModuleCount 0 and
// Power70 0 and adds nothing.
TArrayTotals arrayTotals(const TStringDesign& a, const TStringDesign& b, const TStringDesign& c,
                         const TInverterLimits& limits);
// The same while the inverter in use has no data sheet: no ratio, RatioMark cmNone.
TArrayTotals arrayTotals(const TStringDesign& a, const TStringDesign& b, const TStringDesign& c);

// cmOk inside the band, cmWarning outside, cmNone without a ratio.
TCheckMark powerRatioMark(std::optional<double> ratio);

// Temperature-corrects the site's monthly specific energy with the string's
// EnergyCoefficient [% per degC] and sums it: sets MonthlyEnergy and SpecificEnergy.
// monthTemp [degC] enters as it is, not as a difference from 25 degC.
// monthEnergy [kWh/kWp]; both January first.
void KKK(TStringDesign& string, const std::array<double, 12>& monthTemp,
         const std::array<double, 12>& monthEnergy);

// StringPower * SpecificEnergy [kWh].
double yearlyEnergy(const TStringDesign& string);

// Yearly energy of the plant [kWh]: the strings' YearlyEnergy times the inverter's
// maximum efficiency [fraction].
double yearlyYield(const TStringDesign& a, const TStringDesign& b, const TStringDesign& c,
                   double maxEfficiency);

// The plant's energy of each month [kWh], January first: each string's StringPower [W]
// times its temperature-corrected MonthlyEnergy [kWh/kWp], times the inverter's maximum
// efficiency [fraction]. The twelve add up to yearlyYield of strings whose YearlyEnergy is
// current.
std::array<double, 12> monthlyYield(const TStringDesign& a, const TStringDesign& b,
                                    const TStringDesign& c, double maxEfficiency);

}  // namespace juv
