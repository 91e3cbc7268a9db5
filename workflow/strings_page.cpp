// "Multi-String": the string checks, the array totals, the strings' energy and
// the yearly yield, and the events of the page.
#include "workflow/strings_page.h"
#include "engine/array_totals.h"
#include "engine/inverter_inputs.h"
#include "engine/number_format.h"
#include "engine/number_parse.h"
#include "engine/string_check.h"

#include "workflow/cabling_page.h"
#include "workflow/result_page.h"
#include "workflow/sizing_assistant.h"

namespace juv {

StringsPage::StringsPage(DesignWorkflow& workflow) : WorkflowPage(workflow) {
    for (auto s : {StrA, StrB, StrC}) {
        const StringControls& c = stringControls()[s];
        page_.onChange(c.makerList, [this, s] { makerChanged(s); });
        page_.onChange(c.typeList, [this, s] { typeChanged(s); });
        page_.onChange(c.stringsInput, [this, s] { countChanged(s, true); });
        page_.onChange(c.perStringInput, [this, s] { countChanged(s, false); });
        page_.onChange(c.inputList, [this, s] { inputChanged(s); });
        const PlaneControls& p = planeControls()[s];
        page_.onChange(p.choice, [this, s] { planeChosen(s); });
        page_.onChange(p.tilt, [this, s] { planeTyped(s); });
        page_.onChange(p.azimuth, [this, s] { planeTyped(s); });
    }
}

void StringsPage::showAdvice(TStringAdvice advice) {
    std::string text;
    const auto lines = adviceLines(advice);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) text += "\r\n";
        if (!lines[i].empty()) text += tr(lines[i]);
    }
    page_.setText("Memo1", text);
}

bool StringsPage::moduleTypeChosen(StringId s) const {
    const std::string& type = page_.text(stringControls()[s].typeList);
    return !type.empty() && type != tr("Choose PV-Modules !");
}

// The check of one string. Throws std::invalid_argument when a count text is not
// an integer (the calling event drops it) and lets cable-input failures through.
double StringsPage::updataString(StringId s) {
    if (keptStrings_[s]) {  // no module data: the counts it shows are not in use
        TStringDesign& x = str(s);
        x.Strings = x.PerString = x.ModuleCount = 0;
        design_.TotalModuleCount =
            totalModuleCount(design_.StringA, design_.StringB, design_.StringC);
        page_.setText(stringControls()[s].systemList, stringNotSelectedText(s));
        clearString(s);
        return 0;
    }
    readCounts(s);
    if (design_.TotalModuleCount == 0) clearWholeArray(s);
    if (str(s).ModuleCount == 0) {
        dropString(s);
        return 0;
    }
    if (!moduleTypeChosen(s)) {
        page_.setText(stringControls()[s].systemList, stringNotSelectedText(s));
        clearString(s);
        return 0;
    }
    if (!loadStringModule(s)) return 0;
    computeString(str(s));
    showStringFigures(s);
    judgeString(s);
    showArrayTotals();
    refreshStringCables(s);
    showAdvice(adviceFor(s));
    return str(s).Module.kailu_kx;
}

// The two counts of the string, its module count and the array's. A count that
// does not convert ends the check there; a count converted before it stays.
void StringsPage::readCounts(StringId s) {
    const StringControls& c = stringControls()[s];
    TStringDesign& x = str(s);
    int value = 0;
    if (!parseInteger(page_.text(c.stringsInput), value))
        throw std::invalid_argument("count is not an integer");
    x.Strings = value;
    if (!parseInteger(page_.text(c.perStringInput), value))
        throw std::invalid_argument("count is not an integer");
    x.PerString = value;
    x.ModuleCount = moduleCount(x.Strings, x.PerString);
    design_.TotalModuleCount = totalModuleCount(design_.StringA, design_.StringB, design_.StringC);
}

// No string holds modules any more: no cable to compute, no totals, no result.
void StringsPage::clearWholeArray(StringId s) {
    for (const auto& cable : cableControls()) page_.setEnabled(cable.group, false);
    w_.showGuidance();  // no advice of a check stands any more
    page_.setText(stringControls()[s].systemList, stringNotSelectedText(s));
    w_.SUM_CLEAR();
    w_.result_clear();
}

// The string has no modules: its figures go, the strings still in use are checked
// again (so the totals count them only) and the cables follow.
void StringsPage::dropString(StringId s) {
    const StringControls& c = stringControls()[s];
    TStringDesign& x = str(s);
    x.StringPower = 0;
    x.MPP70 = 0;
    x.Power70 = 0;
    page_.setText(c.systemList, stringNotSelectedText(s));
    clearString(s);
    page_.setEnabled(c.cableGroup, false);
    for (auto other : {StrA, StrB, StrC})
        if (other != s && str(other).ModuleCount > 0) updataString(other);
    w_.cabling().xiansun(static_cast<CableId>(s));
    w_.cabling().xiansun(CabAC);
}

// The module of the chosen maker and type. Without a catalogue row the string keeps
// the module it had; false (message shown) when the catalogue fails.
bool StringsPage::loadStringModule(StringId s) {
    const StringControls& c = stringControls()[s];
    TStringDesign& x = str(s);
    x.Maker = page_.text(c.makerList);
    x.ModuleType = page_.text(c.typeList);
    try {
        if (auto module = catalogue_.LoadModule(x.Maker, x.ModuleType)) {
            x.Module = *module;
            page_.setText(c.systemList, stringModuleText(s, x.Module));
        }
    } catch (const CatalogueError&) {
        catalogueFailed();
        return false;
    }
    return true;
}

// The string's figures beside the inverter's limits, row by row of the design table.
void StringsPage::showStringFigures(StringId s) {
    const TCheckInput in = checkInput(str(s), designTemperatures());
    const bool sheet = hasInverterSheet();
    for (const StringRow& row : stringRows()) {
        const char* display = row.display[s];
        if (!row.isLimit()) {
            page_.setText(display, figureText(row.value(in), row.pattern));
        } else {
            const std::optional<double> limit = row.limit(design_.Limits);
            page_.setText(display, sheet && limit ? figureText(*limit, row.pattern) : "");
        }
    }
}

// The ten check texts of the string blank and its marks at nothing; its numbers stay.
void StringsPage::clearString(StringId s) {
    for (const StringRow& row : stringRows()) {
        page_.setText(row.display[s], "");
        if (row.checked()) page_.setMark(row.mark[s], cmNone);
    }
}

void StringsPage::clearStringMarks(StringId s) {
    for (const StringRow& row : stringRows())
        if (row.checked()) {
            markOf(str(s), row.check) = cmNone;
            page_.setMark(row.mark[s], cmNone);
        }
}

// The six comparisons in their order: each sets its mark, a voltage above the
// inverter's maximum warns at once, and string A's guidance follows every step.
// Without the inverter's data sheet there is nothing to compare with: no marks.
void StringsPage::judgeString(StringId s) {
    TStringDesign& x = str(s);
    if (!hasInverterSheet()) {
        clearStringMarks(s);
        return;
    }
    warned_ = false;
    for (const TComparison& cmp : compareString(x, design_.Limits, designTemperatures())) {
        const StringRow& row = checkRow(cmp.which);
        markOf(x, cmp.which) = cmp.mark;
        page_.setMark(row.mark[s], cmp.mark);
        if (cmp.danger && !(warned_ && row.designTemperature)) {
            messages_.show(tr("System in danger.Please check your dimensioning!"));
            warned_ = true;
        }
        if (s == StrA) showAdvice(cmp.alone);
    }
}

// The rows at the design temperatures after one of them changed: values, marks and advice
// of every string in use, and one danger message when any of them is in danger.
void StringsPage::recheckDesignTemperatureRows() {
    // The ranges heard the field before the design took the new temperature.
    w_.sizing().refresh();
    bool danger = false;
    std::optional<StringId> last;
    for (auto s : {StrA, StrB, StrC}) {
        if (!stringInUse(s)) continue;
        last = s;
        TStringDesign& x = str(s);
        const TCheckInput in = checkInput(x, designTemperatures());
        for (const StringRow& row : stringRows())
            if (row.designTemperature)
                page_.setText(row.display[s], figureText(row.value(in), row.pattern));
        if (!hasInverterSheet()) continue;
        for (const TComparison& cmp : compareString(x, design_.Limits, designTemperatures())) {
            const StringRow& row = checkRow(cmp.which);
            if (!row.designTemperature) continue;
            markOf(x, cmp.which) = cmp.mark;
            page_.setMark(row.mark[s], cmp.mark);
            danger = danger || cmp.danger;
        }
    }
    if (!last) return;
    if (danger) messages_.show(tr("System in danger.Please check your dimensioning!"));
    if (hasInverterSheet()) showAdvice(adviceFor(*last));
}

// Every string in use is checked again against the limits just loaded, with its
// DC run and the AC run.
void StringsPage::recheckStringsInUse() {
    CablingPage& cabling = w_.cabling();
    const std::array<void (CablingPage::*)(), 3> cables{
        &CablingPage::xiansun_DCA, &CablingPage::xiansun_DCB, &CablingPage::xiansun_DCC};
    for (auto s : {StrA, StrB, StrC}) {
        if (str(s).ModuleCount <= 0) continue;
        try {
            updataString(s);
            (cabling.*cables[s])();
            cabling.xiansun_AC();
        } catch (const std::exception&) {
            // a count or cable text that does not convert: that check stops silently
        }
    }
}

bool StringsPage::stringInUse(StringId s) const {
    const TStringDesign& x = s == StrA   ? design_.StringA
                             : s == StrB ? design_.StringB
                                         : design_.StringC;
    return x.ModuleCount > 0 && moduleTypeChosen(s) &&
           !page_.text(checkRow(scCurrent).display[s]).empty();
}

// The current of each inverter input from the strings in use; marks only against a data sheet.
void StringsPage::showInputCurrents() {
    const bool used[3] = {stringInUse(StrA), stringInUse(StrB), stringInUse(StrC)};
    const auto inputs =
        inputChecks(design_.StringA, design_.StringB, design_.StringC, used, design_.Limits);
    bool danger = false;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const TCheckMark mark = hasInverterSheet() ? inputs[i].mark : cmNone;
        page_.setText(kInputCurrentDisplays[i],
                      inputs[i].used ? formatGeneral(inputs[i].current) : "");
        page_.setMark(kInputCurrentMarks[i], mark);
        danger = danger || mark == cmDanger;
    }
    // One danger message for the change: none when the string's own check just showed it.
    if (danger && !warned_) messages_.show(tr("System in danger.Please check your dimensioning!"));
    warned_ = false;
}

// The input choices show on two-input models only; on the others every string is on input 1.
void StringsPage::showInputChoices() {
    for (auto s : {StrA, StrB, StrC}) {
        const StringControls& c = stringControls()[s];
        page_.setVisible(c.inputList, design_.Limits.Inputs == 2);
        page_.setVisible(c.inputCaption, design_.Limits.Inputs == 2);
        // A choice set while hidden (a design opened on a one-input model) counts now.
        int input = 1;
        if (parseInteger(page_.text(c.inputList), input) && (input == 1 || input == 2))
            str(s).Input = input;
    }
}

void StringsPage::inputChanged(StringId s) {
    int input = 1;
    if (!parseInteger(page_.text(stringControls()[s].inputList), input) ||
        (input != 1 && input != 2))
        return;
    str(s).Input = input;
    showInputCurrents();
    if (stringInUse(s)) showAdvice(adviceFor(s));
}

// The string's guidance, an input over its current counting as over-current.
TStringAdvice StringsPage::adviceFor(StringId s) const {
    if (!hasInverterSheet()) return saDefault;
    const TDesignProject& d = design_;
    TStringAdvice advice = stringAdvice(s == StrA   ? d.StringA
                                        : s == StrB ? d.StringB
                                                    : d.StringC,
                                        d.Limits, designTemperatures());
    bool inputDanger = false;
    for (const char* mark : kInputCurrentMarks)
        inputDanger = inputDanger || page_.control(mark).mark == cmDanger;
    if (inputDanger && (advice == saDefault || advice > saOverCurrent)) advice = saOverCurrent;
    return advice;
}

// The string's DC run and the AC run carry the figures just computed.
void StringsPage::refreshStringCables(StringId s) {
    page_.setEnabled(stringControls()[s].cableGroup, true);
    page_.setEnabled(cableControls()[CabAC].group, true);
    w_.cabling().xiansun(static_cast<CableId>(s));
    w_.cabling().xiansun(CabAC);
}

void StringsPage::showArrayTotals() {
    const TArrayTotals totals =
        hasInverterSheet()
            ? juv::arrayTotals(design_.StringA, design_.StringB, design_.StringC, design_.Limits)
            : juv::arrayTotals(design_.StringA, design_.StringB, design_.StringC);
    page_.setText("SumNum", formatGeneral(design_.TotalModuleCount));
    page_.setText("Power", formatGeneral(totals.TotalPower));
    page_.setText("Area", formatFixed(totals.TotalArea, 2));
    page_.setMark(kPowerRatioMark, totals.RatioMark);
    page_.setText(kPowerRatioDisplay, totals.PowerRatio ? ratioText(*totals.PowerRatio) : "");
    showDcAc(totals.DcAcRatio);
    showInputCurrents();
    design_.ArrayPower70 = totals.ArrayPower70;
    w_.result().copyToResult(ResultPage::kTotalsCopies);
}

void StringsPage::showDcAc(std::optional<double> ratio) {
    const std::string text = ratio ? dcAcText(*ratio) : "";
    page_.setText(kDcAcTotalsDisplay, text);
    page_.setText(kDcAcSystemLine, ratio ? tr("DC/AC ratio:") + text : tr("DC/AC ratio;"));
}

void StringsPage::kkk(StringId s) { KKK(str(s), design_.Site.monthTemp, design_.Site.monthEnergy); }

// The one-string form of the yearly energy, after a change on the page.
void StringsPage::stringEnergy(StringId s, double coefficient) {
    TStringDesign& x = str(s);
    x.EnergyCoefficient = coefficient;
    kkk(s);
    x.YearlyEnergy = yearlyEnergy(x);
    w_.result().showYield();
}

void StringsPage::energy_sum_page3_page4() {
    for (auto s : {StrA, StrB, StrC}) {
        kkk(s);
        str(s).YearlyEnergy = yearlyEnergy(str(s));
    }
    w_.result().showYield();
    chose_select();
}

// Shown as the design holds it: the type by name and the counts, read-only, with no
// figures. The string takes no part in the totals, the cables or the yield.
void StringsPage::keepStringWithoutData(StringId s, const std::string& type, int parallel,
                                        int perString) {
    const StringControls& c = stringControls()[s];
    keptStrings_[s] = true;
    page_.setText(c.typeList, type);
    page_.setText(c.stringsInput, std::to_string(parallel));
    page_.setText(c.perStringInput, std::to_string(perString));
    page_.setReadOnly(c.stringsInput, true);
    page_.setReadOnly(c.perStringInput, true);
    const bool inUse = str(s).ModuleCount > 0;
    updataString(s);
    if (inUse) dropString(s);
    str(s).YearlyEnergy = 0;
    w_.result().showYield();
    chose_select();
}

void StringsPage::makerChanged(StringId s) {
    keptStrings_[s] = false;
    const StringControls& c = stringControls()[s];
    page_.setItems(c.typeList, {});
    page_.setText(c.typeList, tr("Choose PV-Modules !"));
    page_.setText(c.stringsInput, startText(inputs::Count));
    page_.setText(c.perStringInput, startText(inputs::Count));
    // The counts wait for a module type, whatever they held before.
    page_.setReadOnly(c.stringsInput, true);
    page_.setReadOnly(c.perStringInput, true);
    showWiringTexts(s);
    try {
        page_.setItems(c.typeList, catalogue_.ListModuleTypes(page_.text(c.makerList)));
    } catch (const std::exception&) {
        catalogueFailed();
    }
    try {
        updataString(s);
    } catch (const std::exception&) {
        // cable inputs that do not convert: the check stops there
    }
    // The string no longer exists: its energy leaves the yield at once.
    str(s).YearlyEnergy = 0;
    w_.result().showYield();
    chose_select();
}

void StringsPage::typeChanged(StringId s) {
    keptStrings_[s] = false;
    const StringControls& c = stringControls()[s];
    try {
        stringEnergy(s, updataString(s));
        page_.setReadOnly(c.stringsInput, false);
        page_.setReadOnly(c.perStringInput, false);
        chose_select();
    } catch (const std::exception&) {
        // dropped silently; what was computed stays
    }
}

void StringsPage::countChanged(StringId s, bool parallel) {
    const StringControls& c = stringControls()[s];
    const std::string& input = parallel ? c.stringsInput : c.perStringInput;
    if (keptStrings_[s]) {  // the design's count stays until a module is chosen again
        page_.setReadOnly(input, true);
        return;
    }
    if (!moduleTypeChosen(s)) {
        page_.setReadOnly(input, true);
        page_.setText(input, "0");
        return;
    }
    page_.setReadOnly(input, false);
    if (page_.text(input).empty()) return;
    try {
        if (parallel)
            page_.setText(c.parallelText,
                          tr("Parallel") + " " + page_.text(input) + " " + tr("Group"));
        else
            page_.setText(c.seriesText, tr("Series") + " " + page_.text(input) + " " + tr("Block"));
        showWiringOfStringInUse(s);
        stringEnergy(s, updataString(s));
        chose_select();
    } catch (const std::exception&) {
        // a half-typed count: dropped silently
    }
}

void StringsPage::showWiringTexts(StringId id) {
    const StringControls& s = stringControls()[id];
    page_.setText(s.parallelText,
                  tr("Parallel") + " " + page_.text(s.stringsInput) + " " + tr("Group"));
    page_.setText(s.seriesText,
                  tr("Series") + " " + page_.text(s.perStringInput) + " " + tr("Block"));
    showWiringOfStringInUse(id);
}

// The result's sketch shows only the strings that hold modules, and their texts with them.
void StringsPage::showWiringOfStringInUse(StringId id) {
    const StringControls& s = stringControls()[id];
    int parallel = 0, perString = 0;
    // A half-typed count changes nothing until it is a number.
    if (!parseInteger(page_.text(s.stringsInput), parallel) ||
        !parseInteger(page_.text(s.perStringInput), perString))
        return;
    const bool used = parallel > 0 && perString > 0;
    page_.setVisible(s.parallelText, used);
    page_.setVisible(s.seriesText, used);
}

// "System List" formats

std::string StringsPage::stringNotSelectedText(StringId s) const {
    const std::string head = std::string("String-") + stringControls()[s].letter + ":";
    return tr(head) + "\r\r        " + tr("Not select.");
}

std::string StringsPage::stringModuleText(StringId s, const TModuleData& m) const {
    const std::string head = std::string("String-") + stringControls()[s].letter + ":";
    std::string text = tr(head) + m.product_name + "\r          " + m.strings_type + "\r  " +
                       tr("MPP-current:") + formatGeneral(m.mpp_i) + "A;\r  " + tr("MPP-voltage:") +
                       formatGeneral(m.MPP_V) + "V;\r  " + tr("MPP-Power:") +
                       formatGeneral(m.power) + "W";
    // A plane of its own, in the sky model: "Plane: 15°, -90°".
    const TStringPlane& plane = design_.Planes[s];
    if (siteModel() == SiteModelKind::Sky && plane.own)
        text += ";\r  " + tr("Plane:") + " " + std::to_string(plane.tilt) + "°, " +
                std::to_string(plane.azimuth) + "°";
    return text;
}

}  // namespace juv
