// The inverter selection assistant on the workflow: the fitting range under each string
// (RangeA, RangeB, RangeC), the table of inverter models, the proposals per string and
// the module search. It only reads the design and the page; what it proposes reaches the
// design through the page's own inputs and handlers.
#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/number_format.h"
#include "engine/sizing_assistant.h"
#include "workflow/design_workflow.h"

namespace juv {

class SizingAssistant {
public:
    // Declares the range displays and the assistant's buttons and keeps them current
    // through a page listener.
    SizingAssistant(DesignWorkflow& workflow, Catalogue& catalogue);
    SizingAssistant(const SizingAssistant&) = delete;
    SizingAssistant& operator=(const SizingAssistant&) = delete;

    // The range display of a string, its "Propose" button (enabled while the string has a
    // module type), and the buttons of the table of models and of the module search.
    static const std::string& rangeDisplay(StringId s);
    static const std::string& proposeButton(StringId s);
    static constexpr const char* kInvertersButton = "SizingInverters";
    static constexpr const char* kModulesButton = "SizingModules";

    // The figures behind a range display, every voltage check at the fixed and at the
    // design temperatures included; empty while the string has no module type or the
    // catalogue has no row for it, or while the inverter in use has no data sheet.
    struct StringSizing {
        TStringFit fit;
    };
    std::optional<StringSizing> stringSizing(StringId s);

    // Proposals for the string with the inverter in use and the other strings as they
    // stand; empty without a module or without the inverter's data sheet.
    std::vector<TProposal> proposals(StringId s);
    // Types n, then p into the string's count fields, as the designer would: the page's
    // handlers check the string. Modules per string first, so that no passing over-voltage
    // shows its danger message on the way. False when a count field does not take input.
    bool apply(StringId s, const TProposal& proposal);

    // One row per model of the inverter list, in list order.
    struct InverterRow {
        std::string model;
        bool found = false;  // the catalogue has a row for the model
        TModelJudgement judgement;
        std::optional<TStringFit> fitA;  // string A's range with the model
    };
    // Reads each model and string A's module once. `failed` is set when the catalogue
    // could not be read (rows then show no data).
    std::vector<InverterRow> inverterTable(bool* failed = nullptr);
    // Green first, then by the distance of the ratio from 100 %; rows without a ratio last.
    static void sortForDisplay(std::vector<InverterRow>& rows);
    // Chooses the model through the inverter page's own change handling.
    bool useInverter(const std::string& model);

    // The whole module list, read once and kept.
    const std::vector<TModuleData>& moduleList();
    void forgetModuleList() { moduleList_.reset(); }
    // Drops the kept list when the catalogue's modules changed since it was read (an entry
    // form, the catalogue tool, another program), or when the catalogue cannot tell.
    void forgetModuleListIfChanged();
    std::vector<std::string> moduleMakers();
    // Empty while the inverter in use has no data sheet.
    std::vector<TModuleMatch> searchModules(
        const TModuleFilter& filter,
        const std::function<void(std::size_t, std::size_t)>& progress = {});

    // The text of a range display for the figures given.
    std::string rangeText(const std::optional<StringSizing>& sizing) const;

    // Shows the ranges again when anything they rest on changed since they were shown.
    void refresh();

private:
    std::optional<TModuleData> moduleOf(StringId s);
    bool inUse(StringId s) const;

    DesignWorkflow& workflow_;
    Catalogue& catalogue_;
    // Module data by maker and type: a range is shown on every change of the page, but a
    // module is read from the catalogue once.
    std::map<std::pair<std::string, std::string>, std::optional<TModuleData>> modules_;
    std::optional<std::vector<TModuleData>> moduleList_;
    std::optional<std::string> moduleListVersion_;  // Catalogue::ModulesVersion as it was read
    std::string shownFor_;  // the inputs the range displays were last computed from
    bool refreshing_ = false;
};

}  // namespace juv
