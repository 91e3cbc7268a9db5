#include "engine/string_check.h"

#include <cmath>
#include <cstdint>

namespace juv {

// Temperature differences from the 25 degC module data [K]. The two ends come from the
// check temperatures; whole degrees keep every difference exact.
namespace {
constexpr double kModuleDataTemp = 25;
constexpr double kTo50 = 25;
constexpr double kTo15 = 10;
}  // namespace

int moduleCount(int strings, int perString) {
    // Conversion to int32 is modular since C++20.
    return static_cast<std::int32_t>(static_cast<std::int64_t>(strings) * perString);
}

TStringValues stringValues(const TModuleData& module, int strings, int perString) {
    return stringValuesAt(module, strings, perString, TCheckTemperatures{});
}

TStringValues stringValuesAt(const TModuleData& module, int strings, int perString,
                             const TCheckTemperatures& temperatures) {
    const double toHottest = temperatures.hottest - kModuleDataTemp;  // 45 K for 70 degC
    const double toColdest = kModuleDataTemp - temperatures.coldest;  // 35 K for -10 degC
    // Each formula keeps its written operand order: floating-point operations do not
    // reassociate, and a reordered formula can move a shown figure in its last digit.
    TStringValues v;
    v.ModuleCount = moduleCount(strings, perString);
    v.StringPower = v.ModuleCount * module.power;
    v.Current = strings * module.duanlu_i;
    v.Kailu25 = perString * module.kailu_V;
    // kailu_kx enters unsigned: the cold voltage is never below the 25 degC one.
    v.Kailu10 = v.Kailu25 + std::fabs(module.kailu_kx) * v.Kailu25 / 100 * toColdest;
    v.MPP25 = perString * module.MPP_V;
    // mpp_mx [mV/K per module] keeps its sign.
    v.MPP70 = module.mpp_mx / 1000 * toHottest * perString + v.MPP25;
    v.Power70 = v.MPP70 * module.duanlu_i * strings;
    v.MPP50 = module.mpp_mx / 1000 * kTo50 * perString + v.MPP25;
    v.MPP15 = v.MPP25 - module.mpp_mx / 1000 * kTo15 * perString;
    return v;
}

void computeString(TStringDesign& string) {
    const TStringValues v = stringValues(string.Module, string.Strings, string.PerString);
    string.ModuleCount = v.ModuleCount;
    string.StringPower = v.StringPower;
    string.Current = v.Current;
    string.Kailu25 = v.Kailu25;
    string.Kailu10 = v.Kailu10;
    string.MPP70 = v.MPP70;
    string.Power70 = v.Power70;
    string.MPP50 = v.MPP50;
    string.MPP15 = v.MPP15;
}

namespace {

TComparison overCurrent(TStringCheck which, double value, double limit) {
    if (value > limit) return {which, cmWarning, false, saOverCurrent};
    return {which, cmOk, false, saDefault};
}

TComparison overVoltage(TStringCheck which, double value, double limit) {
    if (value > limit) return {which, cmDanger, true, saOverVoltage};
    return {which, cmOk, false, saDefault};
}

TComparison lowMPP(TStringCheck which, double value, double limit) {
    if (value >= limit) return {which, cmOk, false, saDefault};
    return {which, cmWarning, false, saLowMPP};
}

}  // namespace

namespace {
// One body for stored and unstored figures: the field names are the same.
template <typename Figures>
std::array<TComparison, 6> compareFigures(const Figures& f, const TInverterLimits& limits) {
    return {
        overCurrent(scCurrent, f.Current, limits.MaxDCCurrent),
        overVoltage(scKailu25, f.Kailu25, limits.MaxDCVoltage),
        overVoltage(scKailu10, f.Kailu10, limits.MaxDCVoltage),
        lowMPP(scMPP15, f.MPP15, limits.MinMPPVoltage),
        lowMPP(scMPP50, f.MPP50, limits.MinMPPVoltage),
        lowMPP(scMPP70, f.MPP70, limits.MinMPPVoltage),
    };
}
}  // namespace

std::array<TComparison, 6> compareString(const TStringDesign& string,
                                         const TInverterLimits& limits) {
    return compareFigures(string, limits);
}

std::array<TComparison, 6> compareValues(const TStringValues& values,
                                         const TInverterLimits& limits) {
    return compareFigures(values, limits);
}

TCheckFigures checkFigures(const TStringDesign& string, const TInverterLimits& limits,
                           TStringCheck which) {
    switch (which) {
        case scCurrent:
            return {string.Current, limits.MaxDCCurrent, false};
        case scKailu25:
            return {string.Kailu25, limits.MaxDCVoltage, false};
        case scKailu10:
            return {string.Kailu10, limits.MaxDCVoltage, false};
        case scMPP15:
            return {string.MPP15, limits.MinMPPVoltage, true};
        case scMPP50:
            return {string.MPP50, limits.MinMPPVoltage, true};
        case scMPP70:
            break;
    }
    return {string.MPP70, limits.MinMPPVoltage, true};
}

TCheckMark& markOf(TStringDesign& string, TStringCheck which) {
    switch (which) {
        case scCurrent:
            return string.CurrentMark;
        case scKailu25:
            return string.Kailu25Mark;
        case scKailu10:
            return string.Kailu10Mark;
        case scMPP15:
            return string.MPP15Mark;
        case scMPP50:
            return string.MPP50Mark;
        case scMPP70:
            break;
    }
    return string.MPP70Mark;
}

TStringAdvice stringAdvice(const TStringDesign& string, const TInverterLimits& limits) {
    // Note the order differs from the comparisons: a voltage danger outranks the current.
    if (string.Kailu25 > limits.MaxDCVoltage) return saOverVoltage;
    if (string.Kailu10 > limits.MaxDCVoltage) return saOverVoltage;
    if (string.Current > limits.MaxDCCurrent) return saOverCurrent;
    if (string.MPP15 < limits.MinMPPVoltage) return saLowMPP;
    if (string.MPP50 < limits.MinMPPVoltage) return saLowMPP;
    if (string.MPP70 < limits.MinMPPVoltage) return saLowMPP;
    return saDefault;
}

}  // namespace juv
