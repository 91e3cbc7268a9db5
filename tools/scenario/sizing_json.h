// What the sizing assistant sees in the design, for the replay tool's output member
// "sizing", and the step that applies one of its proposals.
#pragma once

#include <string>

#include "tools/scenario/json.h"
#include "workflow/design_workflow.h"

namespace juv {

// {"A": {"perString": [min, max] | null, "maxStrings": p} | null, "B": ..., "C": ..., "inverters":
// [{"model", "mark", "ratio"}, ...] in list order, "inverterTable": [{"model", "mark", "ratio",
// "dcac"}, ...] in the dialog's order, "proposals": {"A": [[p, n], ...] | null, ...}, "layouts":
// [{"A": [p, n] | null, "B": ..., "C": ..., "dcac": "1.23"}, ...] ("inputs": [1, 2, null] added on
// a two-input model), "modules": the rows of the last "findModules" step}.
// A string without a module type is null; a model the catalogue has no row for, or with no string
// in use, has mark "none" and ratio null.
Json sizingJson(DesignWorkflow& workflow);

// {"findModules": {"maker": ..., "minPower": ..., "maxPower": ..., "minEfficiency": ...,
// "maxEfficiency": ...}}, every key optional: the search of "Which modules fit?". Returns
// why the filter is wrong, or an empty text once searched.
std::string findModules(DesignWorkflow& workflow, const Json& filter);

// Applies proposal "A1" (string letter, rank from 1) as the "Apply" button does. Returns
// why it cannot, or an empty text once applied.
std::string applyProposal(DesignWorkflow& workflow, const std::string& which);

// Applies layout `rank` (from 1) of the proposal dialog's second list, or uses row `rank` of
// the last module search. Returns why it cannot, or an empty text once done.
std::string applyLayout(DesignWorkflow& workflow, const Json& rank);
std::string useModule(DesignWorkflow& workflow, const Json& rank);

}  // namespace juv
