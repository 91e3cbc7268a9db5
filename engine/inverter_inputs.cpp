/*
 * Works out which DC input each string feeds and checks each input's summed current. hasTwoInputs
 * sets the input count from the model text, inputOf routes one string, and inputChecks adds up the
 * strings in use and marks each used input against the same MaxDCCurrent.
 */
#include "engine/inverter_inputs.h"

#include <set>

namespace juv {

bool hasTwoInputs(const std::string& model) {
    static const std::set<std::string> models{"JUV-R3KTL",    "JUV-R4KTL",    "JUV-R4K6TL",
                                              "JUV-R3KTL-AU", "JUV-R4KTL-AU", "JUV-R4K6TL-AU"};
    return models.count(model) != 0;
}

int inputOf(const TStringDesign& string, const TInverterLimits& limits) {
    return limits.Inputs == 2 && string.Input == 2 ? 2 : 1;
}

std::array<TInputCheck, kMostInputs> inputChecks(const TStringDesign& a, const TStringDesign& b,
                                                 const TStringDesign& c, const bool (&inUse)[3],
                                                 const TInverterLimits& limits) {
    std::array<TInputCheck, kMostInputs> out{};
    const TStringDesign* strings[3] = {&a, &b, &c};
    for (std::size_t i = 0; i < 3; ++i) {
        if (!inUse[i]) continue;
        // inputOf returns only 1 or 2, so the index is 0 or 1; on a one-input model every string
        // in use adds to out[0].
        TInputCheck& input = out[static_cast<std::size_t>(inputOf(*strings[i], limits) - 1)];
        input.used = true;
        input.current += strings[i]->Current;
    }
    for (TInputCheck& input : out)
        if (input.used) input.mark = input.current > limits.MaxDCCurrent ? cmDanger : cmOk;
    return out;
}

}  // namespace juv
