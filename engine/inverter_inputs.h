// The DC inputs of an inverter. The two-input models take each string on input 1 or 2,
// each input with the limit input_maxI; every other model has one input, whose limit
// input_maxI is the inverter's whole DC current. Strings on one input add their currents.
#pragma once

#include <array>
#include <string>

#include "engine/design_state.h"

namespace juv {

inline constexpr int kMostInputs = 2;

// Whether the model has two DC inputs (the data sheet shows its current as "2*").
bool hasTwoInputs(const std::string& model);

// The input a string is on: its choice on a two-input model, else input 1.
int inputOf(const TStringDesign& string, const TInverterLimits& limits);

struct TInputCheck {
    bool used = false;         // a string in use is on it
    double current = 0;        // sum of the Current of its strings [A]
    TCheckMark mark = cmNone;  // danger above input_maxI, else ok; none while unused
};

// The current of each input from the strings in use (inUse[0..2] for A, B, C).
std::array<TInputCheck, kMostInputs> inputChecks(const TStringDesign& a, const TStringDesign& b,
                                                 const TStringDesign& c, const bool (&inUse)[3],
                                                 const TInverterLimits& limits);

}  // namespace juv
