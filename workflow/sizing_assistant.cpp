/*
 * Works out, for each string, how many modules in series and how many strings fit the inverter in
 * use, and shows that under the string; it also builds the proposal list, the layout list, the
 * ranked inverter table and the module search from the catalogue and the design. It changes the
 * design only by typing into or choosing on the page through userType and userChoose, so the
 * page's own change handlers do every check. refresh runs from a page listener after each change
 * and recomputes only when a key built from everything the ranges rest on differs from the last
 * one. Module data is cached per maker and type, and the whole module list is cached with the
 * catalogue version it was read at.
 */
#include "workflow/sizing_assistant.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/inverter_limits.h"
#include "engine/number_parse.h"

namespace juv {

namespace {

// "(s)" in an English text becomes "s" unless the count is 1; the Chinese text of the
// dictionary has no plural and no "(s)".
std::string plural(std::string text, int count) {
    // Each "(s)" is replaced, and the search resumes just past the replacement. With count 1, "up
    // to %d string(s)" becomes "up to 1 string"; with count 3 it becomes "up to 3 strings".
    const std::string marker = "(s)";
    for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at)) {
        const std::string ending = count == 1 ? "" : "s";
        text.replace(at, marker.size(), ending);
        at += ending.size();
    }
    return text;
}

// Appends the raw bytes of the three limits, sizeof(double) bytes each, so the key compares equal
// only when every limit has the same bit pattern as before.
std::string limitsKey(const TInverterLimits& l) {
    std::string key;
    for (const double v : {l.MaxDCCurrent, l.MaxDCVoltage, l.MinMPPVoltage}) {
        char bytes[sizeof v];
        std::memcpy(bytes, &v, sizeof v);
        key.append(bytes, sizeof v);
    }
    return key;
}

}  // namespace

const std::string& SizingAssistant::rangeDisplay(StringId s) {
    return stringControls()[s].rangeDisplay;
}

const std::string& SizingAssistant::proposeButton(StringId s) {
    return stringControls()[s].proposeButton;
}

SizingAssistant::SizingAssistant(DesignWorkflow& workflow, Catalogue& catalogue)
    : workflow_(workflow), catalogue_(catalogue) {
    PageModel& page = workflow_.page();
    for (auto s : {StrA, StrB, StrC}) {
        page.add(rangeDisplay(s), ControlKind::Label);
        // The Propose buttons start disabled; refresh enables each one once its string has a
        // module type.
        page.add(proposeButton(s), ControlKind::Button).enabled = false;
    }
    page.add(kInvertersButton, ControlKind::Button);
    page.add(kModulesButton, ControlKind::Button);
    // The ranges follow the module types, the inverter's limits and the design
    // temperatures; every change of the page may have moved one of them.
    workflow_.page().addListener([this](const std::string&) { refresh(); });
}

// Yields nothing until the string has a module type. The cache key is the pair of texts shown in
// the maker and type lists, so choosing another type reads the catalogue only the first time.
std::optional<TModuleData> SizingAssistant::moduleOf(StringId s) {
    if (!workflow_.moduleTypeChosen(s)) return std::nullopt;
    const StringControls& c = DesignWorkflow::stringControls()[s];
    const auto key =
        std::make_pair(workflow_.page().text(c.makerList), workflow_.page().text(c.typeList));
    if (const auto it = modules_.find(key); it != modules_.end()) return it->second;
    try {
        // Whatever LoadModule returns is stored, an empty result included, so a type with no
        // catalogue row is not looked up again. When LoadModule throws, nothing is stored and the
        // next call tries again.
        return modules_[key] = catalogue_.LoadModule(key.first, key.second);
    } catch (const CatalogueError&) {
        // the check of the string reports the failure; the range stays empty
        return std::nullopt;
    }
}

std::optional<SizingAssistant::StringSizing> SizingAssistant::stringSizing(StringId s) {
    const std::optional<TModuleData> module = moduleOf(s);
    // Without the inverter's data sheet there is nothing a string could fit.
    if (!module || !workflow_.hasInverterSheet()) return std::nullopt;
    const TInverterLimits& limits = workflow_.design().Limits;
    StringSizing out;
    // The fit uses the design temperatures as well as the limits, so a change of either moves the
    // range.
    out.fit = stringFit(*module, limits, workflow_.designTemperatures());
    return out;
}

std::string SizingAssistant::rangeText(const std::optional<StringSizing>& sizing) const {
    if (!sizing) return {};
    std::string text;
    // The three numbers fill the %d markers in order. The plural form is applied after
    // translation, so a translated text without "(s)" is left as it is. For example, 5 to 9
    // modules and 1 string gives "Fits: 5 to 9 modules per string, up to 1 string".
    if (const auto& r = sizing->fit.perString)
        text = plural(fillNumbers(workflow_.tr("Fits: %d to %d modules per string, up to %d "
                                               "string(s)"),
                                  {r->low, r->high, sizing->fit.maxStrings}),
                      sizing->fit.maxStrings);
    else
        text = workflow_.tr("No number of these modules in series fits this inverter.");
    return text;
}

void SizingAssistant::refresh() {
    // setText on the range displays below fires the page listener again; this flag stops that
    // nested call from recomputing.
    if (refreshing_) return;
    const PageModel& page = workflow_.page();
    std::string inputs = limitsKey(workflow_.design().Limits);
    inputs += workflow_.hasInverterSheet() ? '1' : '0';
    // The 0x1f separator keeps neighbouring texts apart in the key, so that "1" followed by "23"
    // cannot match "12" followed by "3".
    for (const char* name : {"SpinEdit1", "SpinEdit2"}) inputs += '\x1f' + page.text(name);
    for (const StringControls& c : DesignWorkflow::stringControls())
        inputs += '\x1f' + page.text(c.makerList) + '\x1f' + page.text(c.typeList);
    const TCheckTemperatures t = workflow_.designTemperatures();
    inputs += '\x1f' + std::to_string(t.coldest) + '\x1f' + std::to_string(t.hottest);
    // The key is unchanged, so the displays already show these inputs.
    if (inputs == shownFor_) return;
    shownFor_ = inputs;
    refreshing_ = true;
    for (auto s : {StrA, StrB, StrC}) {
        workflow_.page().setText(rangeDisplay(s), rangeText(stringSizing(s)));
        // The button follows the module type alone. proposals returns an empty list while there is
        // no data sheet.
        workflow_.page().setEnabled(proposeButton(s), workflow_.moduleTypeChosen(s));
    }
    refreshing_ = false;
}

bool SizingAssistant::inUse(StringId s) const {
    const TDesignProject& d = workflow_.design();
    const TStringDesign& x = s == StrA ? d.StringA : s == StrB ? d.StringB : d.StringC;
    return x.ModuleCount > 0 && workflow_.moduleTypeChosen(s);
}

std::vector<TProposal> SizingAssistant::proposals(StringId s) {
    const std::optional<TModuleData> module = moduleOf(s);
    if (!module || !workflow_.hasInverterSheet()) return {};
    const TDesignProject& d = workflow_.design();
    // All three strings are passed, so a proposal for one string takes the others as they stand
    // into account.
    return juv::proposals(d.StringA, d.StringB, d.StringC, s, *module, d.Limits,
                          workflow_.designTemperatures());
}

bool SizingAssistant::apply(StringId s, const TProposal& proposal) {
    PageModel& page = workflow_.page();
    const StringControls& c = DesignWorkflow::stringControls()[s];
    if (!workflow_.moduleTypeChosen(s)) return false;
    // Both count fields are checked before either is typed into, so a refused field leaves both
    // counts untouched.
    for (const std::string* input : {&c.perStringInput, &c.stringsInput})
        if (page.control(*input).readOnly || !page.effectivelyEnabled(*input)) return false;
    page.userType(c.perStringInput, std::to_string(proposal.perString));
    page.userType(c.stringsInput, std::to_string(proposal.strings));
    // True means both counts were typed. The handlers may still judge the result to be in danger.
    return true;
}

double SizingAssistant::dcAcTarget() const {
    const std::optional<int> chosen =
        stepValue(inputs::DcAcTarget, workflow_.page().text(inputs::DcAcTarget.name));
    // The page value is a percentage: 120 gives 1.20. A text that does not convert falls back to
    // the input's start value.
    return chosen.value_or(inputs::DcAcTarget.start) / 100.0;
}

std::string SizingAssistant::layoutStringText(const TLayoutString& s) const {
    if (!s.inUse()) return {};
    // For example, 2 strings of 9 modules on input 1 of a two-input model gives "2 × 9 [1]"; on
    // other models the bracket is left out.
    std::string text = std::to_string(s.strings) + " × " + std::to_string(s.perString);
    if (workflow_.design().Limits.Inputs == 2) text += " [" + std::to_string(s.input) + "]";
    return text;
}

std::vector<SizingAssistant::LayoutRow> SizingAssistant::layouts() {
    const std::optional<TModuleData> module = moduleOf(StrA);
    if (!module || !workflow_.hasInverterSheet()) return {};
    std::vector<LayoutRow> rows;
    for (const TLayout& layout : juv::layouts(*module, workflow_.design().Limits, dcAcTarget(),
                                              workflow_.designTemperatures())) {
        LayoutRow row;
        for (std::size_t i = 0; i < 3; ++i) row.strings[i] = layoutStringText(layout.string[i]);
        row.modules = std::to_string(layout.modules());
        row.ratio = ratioText(layout.ratio);
        row.dcAc = dcAcText(layout.dcAc);
        row.layout = layout;
        rows.push_back(std::move(row));
    }
    return rows;
}

bool SizingAssistant::choose(const std::string& name, const std::string& text) {
    PageModel& page = workflow_.page();
    // A list that already shows the text counts as chosen, even while it is disabled.
    if (page.text(name) == text) return true;
    const auto& items = page.control(name).items;
    const auto it = std::find(items.begin(), items.end(), text);
    if (it == items.end() || !page.effectivelyEnabled(name)) return false;
    page.userChoose(name, static_cast<int>(it - items.begin()));
    // The result is read back because the list's change handler may replace the text.
    return page.text(name) == text;
}

bool SizingAssistant::applyLayout(const TLayout& layout) {
    PageModel& page = workflow_.page();
    const auto& strings = DesignWorkflow::stringControls();
    if (!workflow_.moduleTypeChosen(StrA)) return false;
    // A field takes input only when it is enabled and not read-only.
    const auto takesInput = [&](const std::string& name) {
        return !page.control(name).readOnly && page.effectivelyEnabled(name);
    };
    for (std::size_t i = 0; i < 3; ++i) {
        const StringControls& c = strings[i];
        // Every string's parallel-strings field is checked, not only those the layout uses,
        // because each one is set to 0 below.
        if (!takesInput(c.stringsInput)) return false;
        if (layout.string[i].inUse() &&
            (!takesInput(c.perStringInput) || !page.effectivelyEnabled(c.makerList)))
            return false;
    }
    const std::string maker = page.text(strings[StrA].makerList);
    const std::string type = page.text(strings[StrA].typeList);
    // Every string out of use first: what follows only adds strings of the layout.
    for (const StringControls& c : strings)
        if (page.text(c.stringsInput) != "0") page.userType(c.stringsInput, "0");
    const bool twoInputs = workflow_.design().Limits.Inputs == 2;
    for (std::size_t i = 0; i < 3; ++i) {
        const TLayoutString& s = layout.string[i];
        if (!s.inUse()) continue;
        const StringControls& c = strings[i];
        // The maker is chosen first because the maker's change handler refills the type list, and
        // the type can only be found in the refilled list.
        if (!choose(c.makerList, maker) || !choose(c.typeList, type)) return false;
        // The input is chosen before the counts are typed, so the counts' handlers check the
        // string on its final input.
        if (twoInputs && !choose(c.inputList, std::to_string(s.input))) return false;
        page.userType(c.perStringInput, std::to_string(s.perString));
        page.userType(c.stringsInput, std::to_string(s.strings));
    }
    return true;
}

std::vector<SizingAssistant::InverterRow> SizingAssistant::inverterTable(bool* failed) {
    if (failed) *failed = false;
    const TDesignProject& d = workflow_.design();
    // Which strings are in use is worked out once, and the same mask judges every model.
    const bool used[3] = {inUse(StrA), inUse(StrB), inUse(StrC)};
    const std::optional<TModuleData> moduleA = moduleOf(StrA);
    std::vector<InverterRow> rows;
    for (const std::string& model : DesignWorkflow::inverterModels()) {
        InverterRow row;
        row.model = model;
        std::optional<TInverterData> data;
        try {
            data = catalogue_.LoadInverter(model);
        } catch (const CatalogueError&) {
            // The row keeps found false and shows "No data", and the remaining models are still
            // read.
            if (failed) *failed = true;
        }
        if (data) {
            row.found = true;
            // Each model's limits are derived from its own data sheet, using the design's AC power
            // factor.
            const TInverterLimits limits = inverterLimits(*data, d.MaxAcPowerFactor);
            const TCheckTemperatures t = workflow_.designTemperatures();
            row.judgement = judgeModel(d.StringA, d.StringB, d.StringC, used, limits, t);
            if (moduleA) row.fitA = stringFit(*moduleA, limits, t);
        }
        // A model without a row has no data; one with a row but no string in use has
        // nothing to judge and shows no word.
        const TCheckMark mark = row.judgement.mark;
        // Any mark other than the three named ones, cmNone for example, leaves the word empty, and
        // an empty word is not translated.
        row.word = !row.found          ? "No data"
                   : mark == cmOk      ? "Fits"
                   : mark == cmWarning ? "Warning"
                   : mark == cmDanger  ? "Danger"
                                       : "";
        if (!row.word.empty()) row.word = workflow_.tr(row.word);
        if (row.judgement.ratio) row.ratio = ratioText(*row.judgement.ratio);
        if (row.judgement.dcAc) row.dcAc = dcAcText(*row.judgement.dcAc);
        if (row.fitA) {
            const auto& r = row.fitA->perString;
            // For example, a range of 5 to 9 gives "5 - 9". A fit with no range gives "-", while
            // the strings column still shows the maximum number of strings.
            row.range = r ? std::to_string(r->low) + " - " + std::to_string(r->high) : "-";
            row.strings = std::to_string(row.fitA->maxStrings);
        }
        rows.push_back(std::move(row));
    }
    const double target = dcAcTarget();
    // stable_sort keeps the inverter list's order among rows that modelRankedBefore ranks equal.
    std::stable_sort(rows.begin(), rows.end(), [&](const InverterRow& x, const InverterRow& y) {
        return modelRankedBefore(x.found, x.judgement, y.found, y.judgement, target);
    });
    return rows;
}

bool SizingAssistant::useInverter(const std::string& model) {
    PageModel& page = workflow_.page();
    const auto& items = page.control("ComboBox17").items;
    const auto it = std::find(items.begin(), items.end(), model);
    // True means the model was chosen. What the inverter page's handlers then do with it is not
    // checked here.
    if (it == items.end() || !page.effectivelyEnabled("ComboBox17")) return false;
    page.userChoose("ComboBox17", static_cast<int>(it - items.begin()));
    return true;
}

const std::vector<TModuleData>& SizingAssistant::moduleList() {
    if (!moduleList_) {
        // The version first: a change while the list is read shows at the next look.
        std::optional<std::string> version = catalogue_.ModulesVersion();
        moduleList_ = catalogue_.ListModules();
        moduleListVersion_ = std::move(version);
    }
    return *moduleList_;
}

void SizingAssistant::forgetModuleListIfChanged() {
    if (!moduleList_) return;
    std::optional<std::string> now;
    try {
        now = catalogue_.ModulesVersion();
    } catch (const CatalogueError&) {
        // the catalogue cannot say: the list is read again, and that read reports the failure
    }
    // An unknown version, whether the catalogue returned none or threw, drops the list just as a
    // changed one does.
    if (!now || now != moduleListVersion_) moduleList_.reset();
}

std::vector<std::string> SizingAssistant::moduleMakers() {
    std::vector<std::string> makers;
    for (const TModuleData& m : moduleList())
        if (makers.empty() || makers.back() != m.product_name) makers.push_back(m.product_name);
    return makers;
}

const std::vector<SizingAssistant::ModuleRow>& SizingAssistant::findModules(
    const TModuleFilter& filter, const std::function<void(std::size_t, std::size_t)>& progress) {
    // Cleared first, so an early return leaves the previous search's rows empty.
    moduleRows_.clear();
    if (!workflow_.hasInverterSheet()) return moduleRows_;  // no limits to search against
    const std::vector<TModuleData>& modules = moduleList();
    const std::vector<TModuleMatch> matches =
        juv::searchModules(modules, workflow_.design().Limits, filter, dcAcTarget(), progress,
                           workflow_.designTemperatures());
    moduleRows_.reserve(matches.size());
    for (const TModuleMatch& match : matches) {
        // match.index indexes the list that was searched, which is the cached list returned by
        // moduleList.
        const TModuleData& m = modules[match.index];
        ModuleRow row;
        row.maker = m.product_name;
        row.type = m.strings_type;
        row.power = formatGeneral(m.power);
        row.efficiency = formatFixed(moduleEfficiency(m), 2);
        for (std::size_t i = 0; i < 3; ++i) {
            const std::string text = layoutStringText(match.best.string[i]);
            if (text.empty()) continue;
            if (!row.layoutText.empty()) row.layoutText += " + ";
            // Each string in use is prefixed with its letter and joined with " + ", for example "A
            // 2 × 9 + B 1 × 7".
            row.layoutText +=
                std::string(1, DesignWorkflow::stringControls()[i].letter) + " " + text;
        }
        row.modules = std::to_string(match.best.modules());
        row.ratio = ratioText(match.best.ratio);
        row.dcAc = dcAcText(match.best.dcAc);
        row.layout = match.best;
        moduleRows_.push_back(std::move(row));
    }
    return moduleRows_;
}

bool SizingAssistant::useModule(std::size_t index) {
    if (index >= moduleRows_.size()) return false;
    // The row is copied, so it stays valid whatever the page handlers triggered below do to
    // moduleRows_.
    const ModuleRow row = moduleRows_[index];
    const StringControls& a = DesignWorkflow::stringControls()[StrA];
    if (!workflow_.page().effectivelyEnabled(a.makerList)) return false;
    // Out of use before the module changes: the page then judges nothing on the way.
    PageModel& page = workflow_.page();
    if (page.control(a.stringsInput).readOnly || !page.effectivelyEnabled(a.stringsInput))
        return false;
    if (page.text(a.stringsInput) != "0") page.userType(a.stringsInput, "0");
    if (!choose(a.makerList, row.maker) || !choose(a.typeList, row.type)) return false;
    // Once string A shows the row's maker and type, applyLayout reads them from A and chooses the
    // same ones on every other string the layout uses.
    return applyLayout(row.layout);
}

}  // namespace juv
