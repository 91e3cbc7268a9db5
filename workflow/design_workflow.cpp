// Start-up, menus, page flow, the resets and the page gating.
#include "workflow/design_workflow.h"

#include "workflow/cabling_page.h"
#include "workflow/inverter_page.h"
#include "workflow/location_page.h"
#include "workflow/result_page.h"
#include "workflow/sizing_assistant.h"
#include "workflow/strings_page.h"

namespace juv {

namespace {
// Shown in Memo6 after a leading line break; the whole text goes through tr as one piece, so its
// wording must stay exactly as tr expects it.
const char* const kDisclaimer =
    " The calulation of the yield is based on estimated values and mathematical models. This "
    "software is in no case liable for the real yield, which can deviate the estimated values, "
    "e.g due to contamination or different efficiencies of the modules.";

// Puts the separator only between lines, never before the first or after the last: {"a", "b"} with
// "\r\n" gives "a\r\nb", and an empty vector gives an empty string.
std::string joinLines(const std::vector<std::string>& lines, const char* separator) {
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) out += separator;
        out += lines[i];
    }
    return out;
}
}  // namespace

// declareDisplays runs before any page is built. Each page receives this workflow, and the sizing
// assistant also receives the catalogue.
DesignWorkflow::DesignWorkflow(Catalogue& catalogue, const UserTexts& texts, Messages& messages,
                               ApplicationState& app)
    : catalogue_(catalogue), texts_(texts), messages_(messages), app_(app) {
    declareDisplays();
    // Each page wires its own handlers.
    location_ = std::make_unique<LocationPage>(*this);
    inverter_ = std::make_unique<InverterPage>(*this);
    strings_ = std::make_unique<StringsPage>(*this);
    cabling_ = std::make_unique<CablingPage>(*this);
    result_ = std::make_unique<ResultPage>(*this);
    sizing_ = std::make_unique<SizingAssistant>(*this, catalogue_);
    // The location block's start state is shown only once every page object exists.
    location_->showLocationBlockStart();
}

DesignWorkflow::~DesignWorkflow() = default;

// The driver's error, where the catalogue is, goes with the message.
void DesignWorkflow::catalogueFailed() {
    messages_.showDetailed(tr("Database review error"), currentFailure());
}

// ---------------------------------------------------------------------------
// Start-up

void DesignWorkflow::createMainWindow() {
    page_.setCaption(tr("Inverter Selection Software of JUV"));
    page_.setText("Memo6", std::string("\r\n") + tr(kDisclaimer));
    // new_project sets the same factor, so a new design starts where the program did.
    design_.MaxAcPowerFactor = 1.1;
    SUM_CLEAR();
    A_CLEAR();
    B_CLEAR();
    C_CLEAR();
    DC_AC_CLEAR();
    result_clear();
    inverter_->inverter_init();
    // Each string's System List entry starts with the text for a string that has not been chosen.
    for (auto s : {StrA, StrB, StrC})
        page_.setText(stringControls()[s].systemList, strings_->stringNotSelectedText(s));
    for (auto s : {StrA, StrB, StrC}) {
        str(s).Power70 = 0;
        str(s).YearlyEnergy = 0;
    }
    chose_select();
    // The maker lists are emptied first, because fillListWithoutRepeats appends to the items a
    // list already holds.
    for (const auto& s : stringControls()) page_.setItems(s.makerList, {});
    location_->showNoSite();
    // The placeholder is set before the fill, which keeps each list's shown text, so it remains
    // after the makers are added.
    for (const auto& s : stringControls()) page_.setText(s.makerList, tr("Choose Manufacturer!"));
    page_.setText("RzEdit3", tr("fix"));
    page_.setMenuEnabled("Print", false);
    for (const char* item : {"Database Update", "New Inverter", "New Solar Panel"}) {
        page_.setMenuEnabled(item, false);
        page_.setMenuVisible(item, false);
    }
    // One catalogue query feeds all three maker lists, so they hold the same makers in the same
    // order.
    fillListWithoutRepeats({stringControls()[0].makerList, stringControls()[1].makerList,
                            stringControls()[2].makerList},
                           [this] { return catalogue_.ListModuleMakers(); });
    fillListWithoutRepeats({"ComboBox1"}, [this] { return catalogue_.ListCountries(); });
    // Added after the countries, so this entry always ends the country list.
    page_.addItem("ComboBox1", tr("Coordinates…"));
    // The code pages match the ones menuCommand passes for the "Chinese" and "English" menu items.
    page_.setMenuChecked("English", app_.UiCodePage == 1252);
    page_.setMenuChecked("Chinese", app_.UiCodePage == 936);
    // The site model comes from the user's saved setting, as it does again in new_project.
    siteModel_ = siteModelSetting_->load();
    showSiteModel();
    for (auto id : {StrA, StrB, StrC}) strings_->showWiringTexts(id);
    // The help panel guides from the start, as it does after New Design.
    showGuidance();
    // This runs only when a handler is set; menuCommand calls it the same way after "New Design".
    if (onNewDesignState) onNewDesignState();
}

// Names arrive in ascending order; a name equal to the one before it (or a first
// name "0") is skipped. On a catalogue failure the names added so far stay.
void DesignWorkflow::fillListWithoutRepeats(
    const std::vector<std::string>& lists,
    const std::function<std::vector<std::string>()>& source) {
    // The source is queried before any list is touched, so a throwing query leaves every list as
    // it was and reports through catalogueFailed.
    try {
        const std::vector<std::string> names = source();
        std::string previous = "0";
        std::vector<std::string> accepted;
        for (const auto& name : names) {
            // Only a name equal to the one just before it is dropped, so the ascending order is
            // what removes every repeat: {"A", "A", "B"} gives {"A", "B"}.
            if (name == previous) continue;
            accepted.push_back(name);
            previous = name;
        }
        for (const auto& list : lists) {
            std::vector<std::string> items = page_.control(list).items;
            items.insert(items.end(), accepted.begin(), accepted.end());
            // The shown text is saved before the items change and is put back afterwards, so
            // filling a list never changes what it displays.
            const std::string text = page_.text(list);
            page_.setItems(list, std::move(items));
            page_.setText(list, text);
        }
    } catch (const std::exception&) {
        catalogueFailed();
    }
}

void DesignWorkflow::showMainWindow() {
    // This appends to the current caption, so each call adds " V" and the version again; it relies
    // on createMainWindow having set the base caption.
    page_.setCaption(page_.caption() + " V" + app_.VersionText);
}

// ---------------------------------------------------------------------------
// Page flow

bool DesignWorkflow::selectPage(int index) {
    // An index out of range or a disabled tab returns false and changes nothing; the tab already
    // shown returns true without running the change handler.
    const auto& pages = page_.pageNames();
    if (index < 0 || index >= static_cast<int>(pages.size())) return false;
    if (!page_.control(pages[static_cast<size_t>(index)]).enabled) return false;
    if (index == page_.currentPage()) return true;
    page_.setCurrentPage(index);
    // setCurrentPage alone does not refresh the page; this call updates the guidance, the Print
    // item and the wiring texts.
    RzPageControl1Change();
    return true;
}

void DesignWorkflow::RzPageControl1Change() {
    const int index = page_.currentPage();
    showGuidance();
    // Print is enabled only on the fifth tab, index 4; new_project turns it off until that tab is
    // entered again.
    page_.setMenuEnabled("Print", index == 4);
    for (auto id : {StrA, StrB, StrC}) strings_->showWiringTexts(id);
}

// The help text of the page shown.
void DesignWorkflow::showGuidance() {
    // One entry per tab, indexed by currentPage, so the current page must lie between 0 and 4.
    static const std::vector<std::vector<std::string>> guidance{
        {"1.Location(country,city);", "2.Design temperatrue,tilt angel,azimuth;",
         "3.Energy:per year and per kilowatt can produce a kilowatt-hour electricity in local "
         "light conditions."},
        {"Choose the inverter model you need."},
        {"1.Module data select;", "2.PV/Inverter compatible design;", kRatioBandLine,
         "3.According to this software design the most optimal matching software ."},
        {"Cabling:", "Power loss rate can not over1.0%,If it is over,please re-wiring.", "",
         "Solution options:",
         "Reduce cable length;increace cross-sectional area;Wire Material re-select."},
        {"1.Module data select;", "", "2.PV/Inverter compatible design;", "",
         "3.According to this software design the most optimal matching software ."},
    };
    std::vector<std::string> lines;
    for (const auto& line : guidance[static_cast<size_t>(page_.currentPage())])
        lines.push_back(line.empty() ? line : tr(line));
    page_.setText("Memo1", joinLines(lines, "\r\n"));
}

// ---------------------------------------------------------------------------
// Menus

bool DesignWorkflow::menuCommand(const std::string& caption) {
    MenuItem* item = nullptr;
    // The last menu item with this caption and a non-empty menu wins; the caption check below uses
    // the given text, not the item.
    for (auto& candidate : page_.menuItems())
        if (candidate.caption == caption && !candidate.menu.empty()) item = &candidate;
    // A hidden or disabled item, such as the three hidden in createMainWindow, is refused with
    // false.
    if (item == nullptr || !item->enabled || !item->visible) return false;
    if (caption == "New Design") {
        new_project();
        if (onNewDesignState) onNewDesignState();
    } else if (caption == "Cancel") {
        // Cancel only marks the workflow closed; acting on that is left to whoever reads closed_.
        closed_ = true;
    } else if (caption == "Print") {
        if (onPrint) onPrint();
    } else if (caption == "Chinese" || caption == "English") {
        if (onLanguage) onLanguage(caption == "Chinese" ? 936 : 1252);
    } else if (caption == "User Guide") {
        if (onUserGuide) onUserGuide();
    } else if (caption == "Information") {
        if (onInformation) onInformation();
    } else if (caption == "New Inverter") {
        if (onNewInverter) onNewInverter();
    } else if (caption == "New Solar Panel") {
        if (onNewSolarPanel) onNewSolarPanel();
    } else if (caption == kLossesCommand) {
        if (onLosses) onLosses();
    } else if (caption == "Classic" || caption == "Sky model") {
        chooseSiteModel(caption == "Sky model" ? SiteModelKind::Sky : SiteModelKind::Classic);
    }
    // Any enabled and visible item counts as handled, even when it has no branch here or its
    // handler is unset.
    return true;
}

// ---------------------------------------------------------------------------
// Resets

// A new design starts as the program does: every input of every page at its start
// value, nothing shown that the previous design computed, and the first page in front.
// Beyond the classic reset this also resets the cable runs, the texts of the "Result"
// page, the System List's location block, the site model (to the user's default) and
// the yield, and shows "ProjectInfo": a report must never carry the previous customer's data.
void DesignWorkflow::new_project() {
    design_.MaxAcPowerFactor = 1.1;
    design_.Economics = TEconomics{};
    design_.Losses = TLossSettings{};
    strings_->resetPlanes();
    // The empty design yields nothing: the result page must not keep, nor print,
    // the previous plant's yield. Print waits until the result page is entered again.
    design_.YearlyYield = 0;
    page_.setMenuEnabled("Print", false);
    for (auto s : {StrA, StrB, StrC}) str(s).ModuleCount = 0;
    design_.TotalModuleCount = 0;
    SUM_CLEAR();
    for (auto s : {StrA, StrB, StrC}) {
        str(s).MPP70 = 0;
        str(s).StringPower = 0;
    }
    DC_AC_CLEAR();
    result_clear();
    for (auto s : {StrA, StrB, StrC})
        page_.setText(stringControls()[s].systemList, strings_->stringNotSelectedText(s));
    for (auto s : {StrA, StrB, StrC}) {
        str(s).Power70 = 0;
        str(s).YearlyEnergy = 0;
    }
    // A design file's own site model held for that design only.
    siteModel_ = siteModelSetting_->load();
    showSiteModel();
    // xiangmu_init empties the city (ComboBox2), so the chose_select that follows finds no city
    // and enables only the first tab; that order is required.
    xiangmu_init();
    inverter_->inverter_init();
    chose_select();
    // The first page in front, with its guidance, as at start-up.
    page_.setCurrentPage(0);
    RzPageControl1Change();
}

void DesignWorkflow::xiangmu_init() {
    location_->showNoSite();
    strings_->forgetKeptStrings();
    for (const auto& s : stringControls()) page_.setText(s.makerList, tr("Choose Manufacturer!"));
    for (const auto& s : stringControls()) {
        page_.setText(s.typeList, "");
        page_.setItems(s.typeList, {});
    }
    for (const auto& s : stringControls()) {
        page_.setText(s.stringsInput, startText(inputs::Count));
        page_.setText(s.perStringInput, startText(inputs::Count));
        // Inputs are numbered from 1 and list items from 0, so input 1 is item 0.
        page_.setItemIndex(s.inputList, s.startInput - 1);
    }
    // The designed input of each string is set to the same start value the list now shows.
    for (auto s : {StrA, StrB, StrC}) str(s).Input = stringControls()[s].startInput;
    page_.setText("ComboBox2", "");
    page_.setText("qing_jiao", "0");
    page_.setText("pian_jiao", "0");
    for (const InputRow& row :
         {inputs::MaxPvTemp, inputs::MinPvTemp, inputs::ProjectTemp, inputs::Tilt, inputs::Azimuth})
        page_.setText(row.name, startText(row));
    page_.setText("Energy", "");
    page_.setBars("Chart1", {}, {});
    page_.setItems("ComboBox2", {});
    design_.Site.tilt = 0;
    design_.Site.azimuth = 0;
    design_.Site.monthly.fill(0);
    design_.Site.monthTemp.fill(0);
    design_.Site.monthEnergy.fill(0);
    design_.Site.ownTemperatures.reset();
    // Beyond the classic list: what the other pages hold and show of the inputs.
    location_->showLocationBlockStart();
    for (const auto& s : stringControls()) {
        page_.setReadOnly(s.stringsInput, false);
        page_.setReadOnly(s.perStringInput, false);
    }
    page_.setReadOnly("SpinEdit4", false);
    page_.setReadOnly("SpinEdit5", false);
    page_.setVisible("Memo2", false);
    cabling_->resetCableInputs();
    for (const char* name : inputs::kTextInputs) page_.setText(name, "");
    // This is the start value's item in the DC/AC list, by whole-number division: with start 120,
    // minimum 100 and step 5 it is item 4.
    page_.setItemIndex(
        inputs::DcAcTarget.name,
        (inputs::DcAcTarget.start - inputs::DcAcTarget.minimum) / inputs::DcAcTarget.step);
}

void DesignWorkflow::result_clear() {
    for (const char* name : {"Position", "Temp", "PV_Power", "PV_Num", "Pv_Area", "DCMAX_Power",
                             "AVMAX_Power", "Power_Rate", "Inverter_rate", "Power_Year"})
        page_.setText(name, "");
    page_.setText(kDcAcDisplay, "");
    // The yield figure is redrawn after the result texts are emptied; new_project zeroes the yield
    // before this runs.
    result_->showYieldFigure();
}

void DesignWorkflow::SUM_CLEAR() {
    for (const char* name : {"SumNum", "Area", "Power", kPowerRatioDisplay})
        page_.setText(name, "");
    // An empty optional clears the DC/AC display on the strings page.
    strings_->showDcAc(std::nullopt);
    A_CLEAR();
    B_CLEAR();
    C_CLEAR();
    result_clear();
    page_.setMark(kPowerRatioMark, cmNone);
    // Displays and marks are paired by index, so kInputCurrentMarks needs at least as many entries
    // as kInputCurrentDisplays.
    for (std::size_t i = 0; i < kInputCurrentDisplays.size(); ++i) {
        page_.setText(kInputCurrentDisplays[i], "");
        page_.setMark(kInputCurrentMarks[i], cmNone);
    }
}

void DesignWorkflow::A_CLEAR() { strings_->clearString(StrA); }
void DesignWorkflow::B_CLEAR() { strings_->clearString(StrB); }
void DesignWorkflow::C_CLEAR() { strings_->clearString(StrC); }

void DesignWorkflow::DC_AC_CLEAR() {
    for (const auto& c : cableControls()) {
        // Each cable run's four computed figures are emptied and its mark is reset, leaving the
        // length, material and cross-section inputs as they are.
        for (const std::string* name : {&c.resistance, &c.voltageDrop, &c.powerLoss, &c.lossRate})
            page_.setText(*name, "");
        page_.setMark(c.mark, cmNone);
    }
}

void DesignWorkflow::chose_select() {
    const std::string& city = page_.text("ComboBox2");
    // The translated "Choose city!" placeholder counts as no city chosen.
    const bool cityChosen = !city.empty() && city != tr("Choose city!");
    const bool inverterChosen = !page_.text("ComboBox17").empty();
    const bool modulesConfigured = design_.TotalModuleCount != 0;
    const bool acComputed = !page_.text("AC_powerlossrate").empty();
    // Tabs open in order: for example, with a city and an inverter chosen but TotalModuleCount at
    // 0, the first three tabs are enabled.
    int enabledPages;  // how many tabs from the left can be entered
    if (!cityChosen)
        enabledPages = 1;
    else if (!inverterChosen)
        enabledPages = 2;
    else if (!modulesConfigured)
        enabledPages = 3;
    else if (!acComputed || !hasInverterSheet() || siteKept())  // nor without site or sheet
        enabledPages = 4;
    else
        enabledPages = 5;
    const auto& pages = page_.pageNames();
    for (size_t i = 0; i < pages.size(); ++i)
        page_.setEnabled(pages[i], static_cast<int>(i) < enabledPages);
    // Each call updates the result tab: with four tabs open its texts are emptied, and with five
    // the results are computed again.
    if (enabledPages == 4) result_clear();
    if (enabledPages == 5) result_->updata_result();
}

// ---------------------------------------------------------------------------
// The state the pages keep

bool DesignWorkflow::hasInverterSheet() const { return !design_.Inverter.inverter_type.empty(); }
bool DesignWorkflow::siteKept() const { return location_->siteKept(); }
bool DesignWorkflow::stringKept(StringId s) const { return strings_->stringKept(s); }
bool DesignWorkflow::moduleTypeChosen(StringId s) const { return strings_->moduleTypeChosen(s); }
const std::optional<CoordinateSite>& DesignWorkflow::coordinateSite() const {
    return location_->coordinateSite();
}
std::optional<double> DesignWorkflow::yieldInUse() const { return result_->yieldInUse(); }
const std::optional<EconomicsResult>& DesignWorkflow::economics() const {
    return result_->economics();
}
const std::optional<LossChainResult>& DesignWorkflow::lossChain() const {
    return result_->lossChain();
}
std::vector<StringPlaneFigures> DesignWorkflow::planeFigures() const {
    return result_->planeFigures();
}

TStringDesign& DesignWorkflow::str(StringId s) {
    // Any value other than StrA or StrB selects StringC.
    return s == StrA ? design_.StringA : s == StrB ? design_.StringB : design_.StringC;
}

TCableDesign& DesignWorkflow::cable(CableId c) {
    switch (c) {
        case CabA:
            return design_.CableA;
        case CabB:
            return design_.CableB;
        case CabC:
            return design_.CableC;
        // CabAC and any other value select the AC cable.
        default:
            return design_.CableAC;
    }
}

}  // namespace juv
