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
template <typename Figures>
TCheckInput inputOf(const Figures& f) {
    TCheckInput in;
    in.StringPower = f.StringPower;
    in.Current = f.Current;
    in.Kailu25 = f.Kailu25;
    in.Kailu10 = f.Kailu10;
    in.MPP15 = f.MPP15;
    in.MPP50 = f.MPP50;
    in.MPP70 = f.MPP70;
    return in;
}

TComparisons compareInput(const TCheckInput& in, const TInverterLimits& limits) {
    TComparisons all(static_cast<std::size_t>(stringCheckCount()));
    for (const StringRow& row : stringRows()) {
        if (!row.checked()) continue;
        const TCheckMark mark = markBy(row.rule, row.value(in), row.limit(limits));
        const bool fails = mark == cmWarning || mark == cmDanger;
        all[static_cast<std::size_t>(row.check)] = {row.check, mark, mark == cmDanger,
                                                    fails ? row.advice : saDefault};
    }
    return all;
}
}  // namespace

TCheckInput checkInput(const TStringDesign& string) { return inputOf(string); }
TCheckInput checkInput(const TStringValues& values) { return inputOf(values); }

TComparisons compareString(const TStringDesign& string, const TInverterLimits& limits) {
    return compareInput(checkInput(string), limits);
}

TComparisons compareValues(const TStringValues& values, const TInverterLimits& limits) {
    return compareInput(checkInput(values), limits);
}

TCheckFigures checkFigures(const TStringDesign& string, const TInverterLimits& limits,
                           TStringCheck which) {
    const StringRow& row = checkRow(which);
    const std::optional<double> limit = row.limit(limits);
    return {row.value(checkInput(string)), limit.value_or(0), row.lowerLimit(), limit.has_value()};
}

TCheckMark& markOf(TStringDesign& string, TStringCheck which) {
    const auto index = static_cast<std::size_t>(which);
    if (string.Marks.size() <= index) string.Marks.resize(index + 1, cmNone);
    return string.Marks[index];
}

TStringAdvice stringAdvice(const TStringDesign& string, const TInverterLimits& limits) {
    TStringAdvice first = saDefault;
    for (const TComparison& c : compareString(string, limits))
        if (c.alone != saDefault && (first == saDefault || c.alone < first)) first = c.alone;
    return first;
}

}  // namespace juv
