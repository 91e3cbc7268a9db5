// Sizing checks of one module string against the inverter's input limits.
#pragma once

#include <array>
#include <vector>

#include "engine/design_state.h"

namespace juv {

// Strings * PerString. Counts can be anything while a count is being typed; the product
// wraps at 32 bits instead of overflowing.
int moduleCount(int strings, int perString);

// The figures of one string. Voltages relative to the module data at 25 degC: open circuit
// at 25 and -10 degC, MPP at 25, 15, 50 and 70 degC.
struct TStringValues {
    int PerString = 0;
    int ModuleCount = 0;
    double StringPower = 0;  // [W]
    double Current = 0;      // [A]
    double Kailu25 = 0;      // [V]
    double Kailu10 = 0;      // [V]
    double MPP25 = 0;        // [V]
    double MPP70 = 0;        // [V]
    double Power70 = 0;      // [W]
    double MPP50 = 0;        // [V]
    double MPP15 = 0;        // [V]
};

// The two ends of the check temperatures [degC]: the open-circuit voltage is judged at the
// coldest (Kailu10), the lowest MPP voltage at the hottest (MPP70). The page's checks use the
// fixed -10 and 70 degC; the sizing assistant also judges at the site's design temperatures.
struct TCheckTemperatures {
    int coldest = -10;
    int hottest = 70;
};

// The figures of `strings` parallel strings of `perString` modules in series.
TStringValues stringValues(const TModuleData& module, int strings, int perString);
// The same with Kailu10 at temperatures.coldest and MPP70 (with Power70) at
// temperatures.hottest; with the default temperatures it equals stringValues to the bit.
TStringValues stringValuesAt(const TModuleData& module, int strings, int perString,
                             const TCheckTemperatures& temperatures);

// Computes the figures from the string's Module, Strings and PerString and stores them with
// ModuleCount; the marks stay as they are.
void computeString(TStringDesign& string);

struct TComparison {
    TStringCheck which;
    TCheckMark mark;
    bool danger;          // a danger mark: the caller warns at once
    TStringAdvice alone;  // the advice this comparison would give on its own
};
using TComparisons = std::vector<TComparison>;

// Judges the string's stored figures by the checked rows of the design table, in their
// judging order. The caller acts after each entry in turn (mark, guidance, danger message),
// so they come as an ordered list rather than all at once.
// `design` holds the design temperatures of the location page; with its start values the
// checks at the design temperatures agree with those at the fixed ones.
TComparisons compareString(const TStringDesign& string, const TInverterLimits& limits,
                           const TCheckTemperatures& design = {});
// The same comparisons of figures not stored in a string, made of `module`.
TComparisons compareValues(const TStringValues& values, const TModuleData& module,
                           const TInverterLimits& limits, const TCheckTemperatures& design = {});

// What one comparison compares: the string's figure and the inverter's limit it must keep,
// a lower limit for the MPP voltages, an upper one for the others.
struct TCheckFigures {
    double value = 0;
    double limit = 0;
    bool lowerLimit = false;
    bool limitKnown = true;  // false: the data sheet gives no number to hold the value against
    // How far the value keeps inside its limit; negative when it passes it. Zero passes,
    // as in the comparison.
    double margin() const { return lowerLimit ? value - limit : limit - value; }
};
TCheckFigures checkFigures(const TStringDesign& string, const TInverterLimits& limits,
                           TStringCheck which, const TCheckTemperatures& design = {});

// The check input of stored or unstored figures.
TCheckInput checkInput(const TStringDesign& string, const TCheckTemperatures& design = {});
TCheckInput checkInput(const TStringValues& values, const TModuleData& module,
                       const TCheckTemperatures& design = {});

// The mark of the string that a comparison sets.
TCheckMark& markOf(TStringDesign& string, TStringCheck which);

// The guidance for the whole string: the failing check whose advice comes first in
// TStringAdvice (over-voltage before over-current before low MPP voltage).
TStringAdvice stringAdvice(const TStringDesign& string, const TInverterLimits& limits,
                           const TCheckTemperatures& design = {});

}  // namespace juv
