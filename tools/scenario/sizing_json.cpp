/*
 * Turns the sizing assistant's state into JSON and carries out the scenario steps that search
 * modules or apply a proposal, a layout or a module row. sizingJson reads the assistant through
 * the workflow once per string A to C, then reads the inverter table, the layouts and the module
 * rows. layoutJson gives one layout the same shape in both the layouts and the module rows. The
 * step functions check their argument first and return a message on failure or an empty text on
 * success. Layout and module ranks count from 1 and index the lists the assistant returns at the
 * moment of the call.
 */
#include "tools/scenario/sizing_json.h"

#include "engine/design_table.h"

#include <cstdint>
#include "engine/number_format.h"
#include "engine/number_parse.h"
#include "tools/scenario/scenario.h"
#include "workflow/sizing_assistant.h"

namespace juv {

namespace {

// No range becomes JSON null; otherwise the result is a two-element array [low, high].
Json rangeJson(const std::optional<TCountRange>& range) {
    if (!range) return nullptr;
    return Json::array({range->low, range->high});
}

// Indexed by StringId in sizingJson and by position 0 to 2 in layoutJson, so this relies on StrA,
// StrB and StrC converting to 0, 1 and 2, as the cast in applyProposal also does.
const char* const kLetters[3] = {"A", "B", "C"};

// {"A": [p, n] | null, "B": ..., "C": ...}, with "inputs" on a two-input model.
Json layoutJson(const TLayout& layout, bool twoInputs) {
    Json out = Json::object(), inputs = Json::array();
    for (std::size_t i = 0; i < 3; ++i) {
        const TLayoutString& s = layout.string[i];
        // An unused string is null rather than a pair of zeros. The inputs array keeps one slot
        // per string, so a slot's position matches its letter: A on input 1, B unused and C on
        // input 2 give [1, null, 2].
        out[kLetters[i]] = s.inUse() ? Json::array({s.strings, s.perString}) : Json();
        inputs.push_back(s.inUse() ? Json(s.input) : Json());
    }
    // On a model without two inputs the inputs array is built but dropped.
    if (twoInputs) out["inputs"] = std::move(inputs);
    return out;
}

// A rank from 1 within `count`, or why it is none.
std::string rankProblem(const Json& rank, std::size_t count, const std::string& what) {
    // Rejects non-integers (for example 1.5 or "1") and ranks below 1 before any unsigned
    // conversion, so a negative rank cannot wrap to a large value.
    if (!rank.is_number_integer() || rank.get<std::int64_t>() < 1)
        return "\"" + what + "\" must be a rank from 1";
    // The cast only ever sees values of at least 1. With a count of 3, rank 4 gives "there is no
    // layout 4"; with an empty list every rank stops here.
    if (static_cast<std::uint64_t>(rank.get<std::int64_t>()) > count)
        return "there is no " + what + " " + std::to_string(rank.get<std::int64_t>());
    return {};
}

}  // namespace

Json sizingJson(DesignWorkflow& workflow) {
    SizingAssistant& sizing = workflow.sizing();
    Json out = Json::object(), proposals = Json::object();
    for (auto s : {StrA, StrB, StrC}) {
        const auto figures = sizing.stringSizing(s);
        // A string without fit figures still gets its letter key, set to null, in both the figures
        // and the proposals.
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
    // The table in the dialog's order, and its rows again in list order.
    const auto ranked = sizing.inverterTable();
    Json inverters = Json::array();
    for (const std::string& model : DesignWorkflow::inverterModels()) {
        for (const auto& row : ranked) {
            // For each model in catalogue list order, the first matching ranked row is used. The
            // break ignores later duplicates, and a model with no ranked row is left out.
            if (row.model != model) continue;
            const auto& ratio = row.judgement.ratio;
            inverters.push_back({{"model", row.model},
                                 {"mark", markName(row.judgement.mark)},
                                 {"ratio", ratio ? Json(ratioText(*ratio)) : Json()}});
            break;
        }
    }
    out["inverters"] = std::move(inverters);
    Json table = Json::array();
    for (const auto& row : ranked) {
        table.push_back({{"model", row.model},
                         {"mark", markName(row.judgement.mark)},
                         {"ratio", row.ratio.empty() ? Json() : Json(row.ratio)},
                         {"dcac", row.dcAc.empty() ? Json() : Json(row.dcAc)}});
    }
    out["inverterTable"] = std::move(table);
    out["proposals"] = std::move(proposals);
    // Decided once and applied to every layout, including the layouts inside the module rows.
    const bool twoInputs = workflow.design().Limits.Inputs == 2;
    Json layouts = Json::array();
    for (const auto& row : sizing.layouts()) {
        Json entry = layoutJson(row.layout, twoInputs);
        entry["dcac"] = row.dcAc;
        layouts.push_back(std::move(entry));
    }
    out["layouts"] = std::move(layouts);
    Json modules = Json::array();
    for (const auto& row : sizing.moduleRows()) {
        // string[0] is string A, so a module row's flat "strings" and "perString" give A's counts,
        // and the full layout goes under "layout".
        const TLayoutString& a = row.layout.string[0];
        modules.push_back({{"maker", row.maker},
                           {"type", row.type},
                           {"power", row.power},
                           {"efficiency", row.efficiency},
                           {"strings", a.strings},
                           {"perString", a.perString},
                           {"ratio", row.ratio},
                           {"dcac", row.dcAc},
                           {"layout", layoutJson(row.layout, twoInputs)}});
    }
    out["modules"] = std::move(modules);
    return out;
}

// Keys are checked in the order the object yields them, and the first bad key returns before any
// search. A key that is not given leaves its bound unset, and an empty object searches with no
// bounds.
std::string findModules(DesignWorkflow& workflow, const Json& filter) {
    if (!filter.is_object()) return "\"findModules\" must be an object";
    TModuleFilter f;
    for (const auto& [key, value] : filter.items()) {
        if (key == "maker") {
            if (!value.is_string()) return "\"maker\" must be a text";
            f.maker = value.get<std::string>();
            continue;
        }
        // Each numeric key maps to one optional bound, so one number check below serves all four
        // keys.
        std::optional<double>* bound = key == "minPower"        ? &f.minPower
                                       : key == "maxPower"      ? &f.maxPower
                                       : key == "minEfficiency" ? &f.minEfficiency
                                       : key == "maxEfficiency" ? &f.maxEfficiency
                                                                : nullptr;
        if (bound == nullptr) return "\"findModules\" has no filter " + quoteForMessage(key);
        if (!value.is_number()) return quoteForMessage(key) + " must be a number";
        *bound = value.get<double>();
    }
    // Reached only when every key is valid; the assistant keeps the result, which useModule and
    // sizingJson read later.
    workflow.sizing().findModules(f);
    return {};
}

std::string applyLayout(DesignWorkflow& workflow, const Json& rank) {
    // Copied before the rank check, so the rank indexes the same list it was checked against.
    const auto rows = workflow.sizing().layouts();
    if (std::string why = rankProblem(rank, rows.size(), "layout"); !why.empty()) return why;
    // Rank 1 maps to index 0. A false result from the assistant becomes the message.
    if (!workflow.sizing().applyLayout(rows[rank.get<std::size_t>() - 1].layout))
        return "the strings do not take the layout";
    return {};
}

std::string useModule(DesignWorkflow& workflow, const Json& rank) {
    const std::size_t count = workflow.sizing().moduleRows().size();
    if (std::string why = rankProblem(rank, count, "module row"); !why.empty()) return why;
    // The checked rank is converted to a 0-based row index.
    if (!workflow.sizing().useModule(rank.get<std::size_t>() - 1))
        return "the strings do not take the module";
    return {};
}

std::string applyProposal(DesignWorkflow& workflow, const std::string& which) {
    const std::string letters = "ABC";
    int rank = 0;
    // Text such as "B2" is accepted: a letter from A to C, then an integer of at least 1. "A"
    // alone, "D1" and "A0" are all rejected.
    if (which.size() < 2 || letters.find(which[0]) == std::string::npos ||
        !parseInteger(which.substr(1), rank) || rank < 1)
        return "\"" + which + "\" is not a string letter and a rank from 1";
    // The letter's position in "ABC" is the StringId.
    const auto s = static_cast<StringId>(letters.find(which[0]));
    const auto list = workflow.sizing().proposals(s);
    // The rank must be no greater than the number of proposals; with two proposals, "A3" gets
    // "string A has no proposal 3".
    if (static_cast<std::size_t>(rank) > list.size())
        return "string " + which.substr(0, 1) + " has no proposal " + std::to_string(rank);
    if (!workflow.sizing().apply(s, list[static_cast<std::size_t>(rank) - 1]))
        return "the counts of string " + which.substr(0, 1) + " do not take input";
    return {};
}

}  // namespace juv
