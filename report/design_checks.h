// The checks of a design that carry a mark, each with the caption the user reads
// beside it, and the verdict the report prints from the marks the pages show.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/design_state.h"
#include "engine/page_model.h"
#include "engine/string_check.h"
#include "workflow/design_workflow.h"

namespace juv {

// One row of the string checks on "Multi-String": its designed caption, the value
// shown in each string's column and, for a checked value, its mark, the row that shows
// the limit it is compared with, and the comparison it is.
struct StringCheckRow {
    const char* caption;
    std::string StringControls::*value;
    std::string StringControls::*mark;   // nullptr: a limit, not checked
    std::string StringControls::*limit;  // nullptr for a limit
    TStringCheck check;                  // of a checked value
};

// The rows in the order of the page.
const std::vector<StringCheckRow>& stringCheckRows();

inline constexpr const char* kPowerRatioCaption = "Nominal power ratio";
inline constexpr const char* kPowerRatioMark = "Image23";
inline constexpr const char* kLossRateCaption = "Rate of power loss in terms of max DC power";

// The rows of a cable run on "Cabling", in the order of the page and of CableControls:
// material, length, cross-section, resistance, voltage drop, power loss, loss rate.
inline constexpr std::array<const char*, 7> kCableRowCaptions{"Materials",
                                                              "Single cable lenth[m]",
                                                              "Cable cross-section[mm2]",
                                                              "Cable resistance[ohm]",
                                                              "Voltage drop[V]",
                                                              "Total power loss[W]",
                                                              kLossRateCaption};

// A check with a mark: the mark display, the designed caption of its row and the
// designed name of the side ("DC-Side", "AC-Side") or the string letter it belongs to.
struct MarkedCheck {
    enum Kind { StringCheck, PowerRatio, CableLoss };
    Kind kind;
    std::string mark;
    std::string caption;
    std::string side;  // designed; empty for the power ratio
    char letter = 0;   // the string's letter; 0 for the power ratio and the AC run
};

// Every marked check of the design: the string checks of A, B and C row by row, the
// power ratio, then the loss rates of the three DC runs and the AC run.
const std::vector<MarkedCheck>& markedChecks();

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
