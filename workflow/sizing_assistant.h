// The inverter selection assistant on the workflow: the fitting range under each string
// (RangeA, RangeB, RangeC), the table of inverter models, the proposals per string and
// the module search. It only reads the design and the page; what it proposes reaches the
// design through the page's own inputs and handlers.
#pragma once

#include <array>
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

    // The DC/AC ratio the assistant aims at: the page's DcAcTarget.
    double dcAcTarget() const;

    // The layouts of string A's module over the whole array, as the proposal dialog's second
    // list shows them: the texts of each string ("1 × 7", with the input on a two-input
    // model; empty when not in use), the total, the ratio and the DC/AC ratio. Empty without
    // a module on A or without the inverter's data sheet.
    struct LayoutRow {
        std::array<std::string, 3> strings;
        std::string modules, ratio, dcAc;
        TLayout layout;
    };
    std::vector<LayoutRow> layouts();
    // Types the whole layout into the page: every string's parallel strings to 0 first, then
    // for each string in use its module type (A's), its input and its counts, modules per
    // string first. Each step goes through the page's own handlers and never passes through
    // a state worse than the layout. False, with nothing changed, when an input the layout
    // needs does not take input.
    bool applyLayout(const TLayout& layout);

    // One row per model of the inverter list, ranked: green, then warning, then danger, then
    // models with nothing to judge, then those without data; within a group the DC/AC ratio
    // nearest the target first, list order on a tie.
    struct InverterRow {
        std::string model;
        bool found = false;  // the catalogue has a row for the model
        TModelJudgement judgement;
        std::optional<TStringFit> fitA;  // string A's range with the model
        // The texts of the dialog's columns.
        std::string word, ratio, dcAc, range, strings;
    };
    // Reads each model and string A's module once. `failed` is set when the catalogue
    // could not be read (rows then show no data).
    std::vector<InverterRow> inverterTable(bool* failed = nullptr);
    // Chooses the model through the inverter page's own change handling.
    bool useInverter(const std::string& model);

    // The whole module list, read once and kept.
    const std::vector<TModuleData>& moduleList();
    void forgetModuleList() { moduleList_.reset(); }
    // Drops the kept list when the catalogue's modules changed since it was read (an entry
    // form, the catalogue tool, another program), or when the catalogue cannot tell.
    void forgetModuleListIfChanged();
    std::vector<std::string> moduleMakers();

    // A row of "Which modules fit?": the module type with its best layout, as texts.
    struct ModuleRow {
        std::string maker, type, power, efficiency, layoutText, modules, ratio, dcAc;
        TLayout layout;
    };
    // Searches the module list with the inverter in use and keeps the rows, ranked: the
    // best layout's DC/AC ratio nearest the target, then the more efficient module. Empty
    // while the inverter in use has no data sheet.
    const std::vector<ModuleRow>& findModules(
        const TModuleFilter& filter,
        const std::function<void(std::size_t, std::size_t)>& progress = {});
    // The rows of the last search.
    const std::vector<ModuleRow>& moduleRows() const { return moduleRows_; }
    // Chooses row `index`'s maker and type on string A and applies its layout. False when
    // there is no such row or the page does not take it.
    bool useModule(std::size_t index);

    // The text of a range display for the figures given.
    std::string rangeText(const std::optional<StringSizing>& sizing) const;

    // Shows the ranges again when anything they rest on changed since they were shown.
    void refresh();

private:
    std::optional<TModuleData> moduleOf(StringId s);
    bool inUse(StringId s) const;
    // Chooses `text` in list `name` through the page, unless it is shown already.
    bool choose(const std::string& name, const std::string& text);
    std::string layoutStringText(const TLayoutString& s) const;

    DesignWorkflow& workflow_;
    Catalogue& catalogue_;
    // Module data by maker and type: a range is shown on every change of the page, but a
    // module is read from the catalogue once.
    std::map<std::pair<std::string, std::string>, std::optional<TModuleData>> modules_;
    std::optional<std::vector<TModuleData>> moduleList_;
    std::optional<std::string> moduleListVersion_;  // Catalogue::ModulesVersion as it was read
    std::vector<ModuleRow> moduleRows_;
    std::string shownFor_;  // the inputs the range displays were last computed from
    bool refreshing_ = false;
};

}  // namespace juv
