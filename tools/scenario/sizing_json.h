// What the sizing assistant sees in the design, for the replay tool's output member
// "sizing", and the step that applies one of its proposals.
#pragma once

#include <string>

#include "tools/scenario/json.h"
#include "workflow/design_workflow.h"

namespace juv {

// {"A": {"perString": [min, max] | null, "maxStrings": p} | null, "B": ..., "C": ..., "inverters":
// [{"model", "mark", "ratio"}, ...] in list order, "proposals": {"A": [[p, n], ...] | null, ...}}.
// A string without a module type is null; a model the catalogue has no row for, or with no string
// in use, has mark "none" and ratio null.
Json sizingJson(DesignWorkflow& workflow);

// Applies proposal "A1" (string letter, rank from 1) as the "Apply" button does. Returns
// why it cannot, or an empty text once applied.
std::string applyProposal(DesignWorkflow& workflow, const std::string& which);

}  // namespace juv
