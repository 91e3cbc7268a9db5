/*
 * Adds up the three string designs of an array into totals, and turns monthly temperatures and
 * energies into each string's energy and the array's yield. The three-argument arrayTotals sums
 * module count, power, area and Power70. The overload with inverter limits builds on it and adds
 * the power ratio, the DC/AC ratio and the ratio's check mark. KKK fills a string's MonthlyEnergy
 * and SpecificEnergy, which yearlyEnergy and monthlyYield read, so it must run first. yearlyYield
 * reads YearlyEnergy, which no function here sets.
 */
#include "engine/array_totals.h"

#include <cstdint>

namespace juv {

int totalModuleCount(const TStringDesign& a, const TStringDesign& b, const TStringDesign& c) {
    const std::int64_t sum =
        static_cast<std::int64_t>(a.ModuleCount) + b.ModuleCount + c.ModuleCount;
    return static_cast<std::int32_t>(sum);
}

TArrayTotals arrayTotals(const TStringDesign& a, const TStringDesign& b, const TStringDesign& c,
                         const TInverterLimits& limits) {
    TArrayTotals t = arrayTotals(a, b, c);
    // With a total power of zero, both ratios stay as the three-argument overload left them, so
    // nothing is divided by zero. The DC/AC ratio also needs a positive rated AC power.
    if (t.TotalPower != 0) {
        // Multiplied before dividing so that a ratio of exactly 80 % or 110 % comes out
        // exact and lands inside the band: 3850 / 3500 * 100 gives 110.00000000000001.
        t.PowerRatio = limits.MaxPVPower * 100 / t.TotalPower;
        if (limits.RatedACPower > 0) t.DcAcRatio = t.TotalPower / limits.RatedACPower;
    }
    t.RatioMark = powerRatioMark(t.PowerRatio);
    return t;
}

TArrayTotals arrayTotals(const TStringDesign& a, const TStringDesign& b, const TStringDesign& c) {
    TArrayTotals t;
    t.TotalModuleCount = totalModuleCount(a, b, c);
    t.TotalPower = a.ModuleCount * a.Module.power + b.ModuleCount * b.Module.power +
                   c.ModuleCount * c.Module.power;
    t.TotalArea = a.ModuleCount * a.Module.area + b.ModuleCount * b.Module.area +
                  c.ModuleCount * c.Module.area;
    t.ArrayPower70 = a.Power70 + b.Power70 + c.Power70;
    return t;
}

TCheckMark powerRatioMark(std::optional<double> ratio) {
    if (!ratio) return cmNone;
    return (*ratio >= kRatioBandLow && *ratio <= kRatioBandHigh) ? cmOk : cmWarning;
}

void KKK(TStringDesign& string, const std::array<double, 12>& monthTemp,
         const std::array<double, 12>& monthEnergy) {
    for (std::size_t m = 0; m < 12; ++m) {
        // With a coefficient of -0.4, a temperature of 25 and an energy of 100, this gives (1 -
        // 0.004 * 25) * 100 = 90.
        string.MonthlyEnergy[m] =
            (1 + string.EnergyCoefficient / 100 * monthTemp[m]) * monthEnergy[m];
    }
    // Summed in month order, starting from 0, so the total is the same every time.
    string.SpecificEnergy = 0;
    for (const double month : string.MonthlyEnergy) string.SpecificEnergy += month;
}

double yearlyEnergy(const TStringDesign& string) {
    // With a StringPower of 2000 and a SpecificEnergy of 1200, this gives 2000 * 1200 / 1000 =
    // 2400.
    return string.StringPower * string.SpecificEnergy / 1000;
}

double yearlyYield(const TStringDesign& a, const TStringDesign& b, const TStringDesign& c,
                   double maxEfficiency) {
    return (a.YearlyEnergy + b.YearlyEnergy + c.YearlyEnergy) * maxEfficiency;
}

std::array<double, 12> monthlyYield(const TStringDesign& a, const TStringDesign& b,
                                    const TStringDesign& c, double maxEfficiency) {
    std::array<double, 12> months{};
    for (std::size_t m = 0; m < 12; ++m) {
        double strings = 0;
        for (const TStringDesign* s : {&a, &b, &c})
            strings += s->StringPower * s->MonthlyEnergy[m] / 1000;
        months[m] = strings * maxEfficiency;
    }
    return months;
}

}  // namespace juv
