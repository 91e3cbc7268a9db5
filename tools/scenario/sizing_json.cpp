#include "tools/scenario/sizing_json.h"

#include "engine/design_table.h"
#include "engine/number_format.h"
#include "engine/number_parse.h"
#include "tools/scenario/scenario.h"
#include "workflow/sizing_assistant.h"

namespace juv {

namespace {

Json rangeJson(const std::optional<TCountRange>& range) {
    if (!range) return nullptr;
    return Json::array({range->low, range->high});
}

const char* const kLetters[3] = {"A", "B", "C"};

}  // namespace

Json sizingJson(DesignWorkflow& workflow) {
    SizingAssistant& sizing = workflow.sizing();
    Json out = Json::object(), proposals = Json::object();
    for (auto s : {StrA, StrB, StrC}) {
        const auto figures = sizing.stringSizing(s);
        if (!figures) {
            out[kLetters[s]] = nullptr;
            proposals[kLetters[s]] = nullptr;
            continue;
        }
        out[kLetters[s]] = {{"perString", rangeJson(figures->fit.perString)},
                            {"maxStrings", figures->fit.maxStrings}};
        Json pairs = Json::array();
        for (const TProposal& p : sizing.proposals(s)) pairs.push_back({p.strings, p.perString});
        proposals[kLetters[s]] = std::move(pairs);
    }
    Json inverters = Json::array();
    for (const auto& row : sizing.inverterTable()) {
        const auto& ratio = row.judgement.ratio;
        inverters.push_back({{"model", row.model},
                             {"mark", markName(row.judgement.mark)},
                             {"ratio", ratio ? Json(ratioText(*ratio)) : Json()}});
    }
    out["inverters"] = std::move(inverters);
    out["proposals"] = std::move(proposals);
    return out;
}

std::string applyProposal(DesignWorkflow& workflow, const std::string& which) {
    const std::string letters = "ABC";
    int rank = 0;
    if (which.size() < 2 || letters.find(which[0]) == std::string::npos ||
        !parseInteger(which.substr(1), rank) || rank < 1)
        return "\"" + which + "\" is not a string letter and a rank from 1";
    const auto s = static_cast<StringId>(letters.find(which[0]));
    const auto list = workflow.sizing().proposals(s);
    if (static_cast<std::size_t>(rank) > list.size())
        return "string " + which.substr(0, 1) + " has no proposal " + std::to_string(rank);
    if (!workflow.sizing().apply(s, list[static_cast<std::size_t>(rank) - 1]))
        return "the counts of string " + which.substr(0, 1) + " do not take input";
    return {};
}

}  // namespace juv
