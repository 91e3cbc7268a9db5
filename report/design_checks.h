// The verdict the report prints from the marks the pages show, over the marked checks
// of the design table.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/design_state.h"
#include "engine/design_table.h"
#include "engine/page_model.h"

namespace juv {

// What the report says about the checks, as the marks stand.
struct CheckVerdict {
    enum Level { AllGreen, Warning, Danger };
    Level level = AllGreen;
    std::string heading;  // user text; empty when all is green
    // The checks it names, one text per caption in the order of the pages, the caption
    // followed by the strings or runs that show the mark: "Open-circuit voltage of string
    // at -10Deg.C (A, C)". User texts.
    std::vector<std::string> checks;
};

// Every danger and every warning of the design in words: the danger text with the string
// checks in danger, then the warning text with the other checks that show a warning or
// danger mark. Either is left out when it has no check; nothing when all is green.
std::vector<CheckVerdict> checkFindings(const PageModel& page,
                                        const std::function<std::string(const std::string&)>& tr);

// The first of the findings: danger when a string check shows the danger mark: the danger text and
// the string checks in danger. Otherwise a warning when any check shows a warning or danger mark:
// the warning text and those checks. Otherwise nothing.
CheckVerdict checkVerdict(const PageModel& page,
                          const std::function<std::string(const std::string&)>& tr);

}  // namespace juv
