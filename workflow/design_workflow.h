// The design workflow without a window: start-up, the page handlers, the page
// flow, the resets and the gating. It reads and writes the page model only; the
// Qt window and the replay tool drive it through the same user events.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/coordinates.h"
#include "engine/design_state.h"
#include "engine/design_table.h"
#include "engine/economics.h"
#include "engine/loss_chain.h"
#include "engine/page_model.h"
#include "engine/ports.h"
#include "engine/report_source.h"
#include "engine/site_model_choice.h"
#include "engine/string_check.h"

namespace juv {

// Values that live beside the design for the whole run of the program.
struct ApplicationState {
    int UiCodePage = 1252;       // 1252 English, 936 Chinese
    bool RestartOnExit = false;  // set by a language switch
    std::string VersionText;     // "major.minor.release" of the program
};

class SizingAssistant;

// The marks' pictures carry an alpha channel, so the view draws them without their
// background and the transparency preparation before and after each check needs no code.
class DesignWorkflow {
public:
    DesignWorkflow(Catalogue& catalogue, const UserTexts& texts, Messages& messages,
                   ApplicationState& app);
    ~DesignWorkflow();
    DesignWorkflow(const DesignWorkflow&) = delete;
    DesignWorkflow& operator=(const DesignWorkflow&) = delete;

    PageModel& page() { return page_; }
    const PageModel& page() const { return page_; }
    TDesignProject& design() { return design_; }
    const TDesignProject& design() const { return design_; }
    ApplicationState& app() { return app_; }
    const ApplicationState& app() const { return app_; }
    // Where the workflow's message boxes go; dialogs of the view show theirs there too.
    Messages& messages() { return messages_; }
    // What fits: ranges, inverter table, proposals, module search.
    SizingAssistant& sizing() { return *sizing_; }

    // What the report is filled from.
    ReportSource reportSource() const {
        return {page_,
                design_,
                siteModel_,
                app_.VersionText,
                [this](const std::string& designed) { return tr(designed); },
                economics_,
                chain_};
    }

    // The user text for a designed English text.
    std::string tr(const std::string& designed) const { return texts_.text(designed); }

    // --- start-up and window ---------------------------------------------
    void createMainWindow();  // the creation steps, in order
    void showMainWindow();    // the first-show steps: version and caption
    bool closed() const { return closed_; }
    // A command that ends the run (a language switch) closes the window this way.
    void requestClose() { closed_ = true; }

    // --- page flow -----------------------------------------------------------
    // The user selects a tab. False (nothing happens) when the tab is disabled.
    bool selectPage(int index);
    void RzPageControl1Change();

    // --- menus ---------------------------------------------------------------
    // Runs a menu command by its designed caption. False when it is disabled or hidden.
    bool menuCommand(const std::string& caption);
    // Hooks the window sets for commands that need it (preview, dialogs, user guide).
    std::function<void()> onPrint, onUserGuide, onInformation, onNewInverter, onNewSolarPanel;
    // A language command: (code page). The window installs the real switch.
    std::function<void(int)> onLanguage;
    // Runs when a new, untitled design begins: at the end of the window creation
    // and after "New Design" (the design document forgets its file).
    std::function<void()> onNewDesignState;
    // Whether picture bytes decode as JPEG; the window and the replay tool bring a codec.
    std::function<bool(const std::string&)> pictureDecodes;

    // --- site model ------------------------------------------------------------
    // Where the choice of site model is kept; before createMainWindow, which reads it.
    // Without one the choice lives for this run only and starts as Classic.
    void useSiteModelSetting(SiteModelSetting& setting) { siteModelSetting_ = &setting; }
    SiteModelKind siteModel() const { return siteModel_; }
    // The model of this design only (a design file's): the user's default, which New
    // Design starts from, changes only through the menu.
    void useSiteModelForDesign(SiteModelKind kind);

    // --- design state: resets and gating -------------------------------------
    void new_project();
    void xiangmu_init();
    void result_clear();
    void SUM_CLEAR();
    void DC_AC_CLEAR();
    void A_CLEAR() { clearString(StrA); }
    void B_CLEAR() { clearString(StrB); }
    void C_CLEAR() { clearString(StrC); }
    void chose_select();
    void updata_result();

    // --- location page ---------------------------------------------------------
    void ComboBox1Change();
    void ComboBox2Change();
    void SpinEdit1Change();
    void SpinEdit2Change();
    void SpinEdit3Change();
    void SpinEdit4Change();
    void SpinEdit5Change();

    // --- site by coordinates -------------------------------------------------------
    // The country list's last item: picking it asks for coordinates through this hook
    // (the window's dialog), while the list goes on showing the site in use.
    std::function<void()> onCoordinates;
    // The site at the point, with the irradiation of the grid cell that holds it, named
    // `name` or else "lat, lon". When the catalogue has no such cell: "Database review
    // error", false, and nothing changes.
    bool chooseCoordinates(double latitude, double longitude, int height, const std::string& name);
    // A site by coordinates with its irradiation as given (a design file's).
    void useCoordinateSite(const CoordinateSite& site);
    // The site by coordinates in use; none while a catalogue city (or nothing) is chosen.
    const std::optional<CoordinateSite>& coordinateSite() const { return coordinateSite_; }
    // "Nearest city: Munich, Germany, 57 km"; empty when the catalogue knows no position.
    std::string nearestSiteText(double latitude, double longitude);

    // --- inverter page -----------------------------------------------------------
    void inverter_init();
    void ComboBox17Change();
    void ComboBox18Change();

    // --- strings, totals, energy, cables -----------------------------------------
    double updata_A() { return updataString(StrA); }
    double updata_B() { return updataString(StrB); }
    double updata_C() { return updataString(StrC); }
    void KKKA() { kkk(StrA); }
    void KKKB() { kkk(StrB); }
    void KKKC() { kkk(StrC); }
    void energy_sum_page3_page4();
    void xiansun_DCA() { xiansun(CabA); }
    void xiansun_DCB() { xiansun(CabB); }
    void xiansun_DCC() { xiansun(CabC); }
    void xiansun_AC() { xiansun(CabAC); }

    // multi-string page events, by string
    void makerChanged(StringId s);
    void typeChanged(StringId s);
    void countChanged(StringId s, bool parallel);
    void inputChanged(StringId s);

    // The design temperatures of the location page, as the checks use them.
    TCheckTemperatures designTemperatures() const { return {design_.MinPvTemp, design_.MaxPvTemp}; }

    static const std::array<StringControls, 3>& stringControls() { return juv::stringControls(); }
    static const std::array<CableControls, 4>& cableControls() { return juv::cableControls(); }
    static const std::vector<std::string>& inverterModels();

    // --- "System List" formats ------------------------------------------------------
    std::string stringNotSelectedText(StringId s) const;
    std::string stringModuleText(StringId s, const TModuleData& module) const;

    // Whether the model in use has a data sheet (a catalogue row); without one nothing
    // is checked against, or divided by, the inverter's limits.
    bool hasInverterSheet() const;

    // A module type is chosen for the string (its type text is neither empty nor the prompt).
    bool moduleTypeChosen(StringId s) const;

    // --- a design opened on a catalogue that lacks part of it ------------------------
    // Each part keeps what the design named, shown as it was entered but without
    // catalogue data: nothing is checked against it and "Result" stays closed until
    // the designer chooses that part again from the catalogue.
    // The model by name, with no data sheet.
    void keepInverterWithoutSheet(const std::string& model);
    // The country and city by name (the lists show them), with the design's tilt and
    // azimuth read-only and no climate data.
    void keepSiteWithoutData(const std::string& country, const std::string& city, int tilt,
                             int azimuth);
    bool siteKept() const { return siteKept_; }
    // The string's module type by name (its maker list shows the maker already) and its
    // counts, read-only; the string is not checked and holds no modules.
    void keepStringWithoutData(StringId s, const std::string& type, int parallel, int perString);
    bool stringKept(StringId s) const { return keptStrings_[s]; }

    // --- economics ----------------------------------------------------------------
    // The yearly yield in use [kWh]: the one the Result page shows as "Power_Year". None
    // while no yield can be stated (no inverter data sheet, or a site without climate data).
    std::optional<double> yieldInUse() const;
    // The figures over the yield in use; none while Investment is 0 or no yield is in use.
    const std::optional<EconomicsResult>& economics() const { return economics_; }
    // The dialog's inputs all at once (its "OK", a design file); the figures follow.
    void setEconomics(const TEconomics& economics);
    // One input by its name, as typed into the dialog: false, and nothing changes, for a
    // name that is no input or a text outside the input's range.
    bool typeEconomics(const std::string& name, const std::string& text);
    // Runs after every computation of the figures, for the view.
    std::function<void()> onEconomics;

    // --- losses of the sky model ------------------------------------------------------
    // The loss chain behind the yield in the sky model; none in the classic model or while
    // no yield is stated.
    const std::optional<LossChainResult>& lossChain() const { return chain_; }
    // The losses dialog's inputs all at once (its "OK", a design file); the yield follows.
    void setLosses(const TLossSettings& losses);
    // One percentage by its name, as typed into the dialog: false, and nothing changes, for
    // a name that is no input or a text outside its range.
    bool typeLoss(const std::string& name, const std::string& text);
    // The mounting by its name or its user text: false, and nothing changes, for neither.
    bool chooseMounting(const std::string& text);
    // The "Losses…" command (enabled in the sky model) opens the dialog through this hook.
    std::function<void()> onLosses;

    // --- planes of the sky model ---------------------------------------------------------
    // Each string in use on its plane, as the loss chain computed them; none while there is
    // no chain.
    std::vector<StringPlaneFigures> planeFigures() const;

private:
    void declarePlanes();
    void connectPlanes();
    void planeChosen(StringId s);
    void planeTyped(StringId s);
    void readPlane(StringId s);
    void showPlaneInputs();
    void resetPlanes();
    void showPlaneFigures(bool shown);
    void showEconomics();
    // The yield of the model in use; in the sky model the loss chain's.
    void computeYield();
    void showLossFigures();
    void declareDisplays();
    void showLocationBlockStart();
    void showWiringOfStringInUse(StringId id);
    // "Parallel n Group", "Series n Block" of a string as its counts stand.
    void showWiringTexts(StringId id);
    void showGuidance();
    // Every cable run's inputs back to their start choices.
    void resetCableInputs();
    void connectHandlers();
    void fillListWithoutRepeats(const std::vector<std::string>& lists,
                                const std::function<std::vector<std::string>()>& source);
    void catalogueFailed();
    void chooseSiteModel(SiteModelKind kind);
    void showSiteModel();

    TStringDesign& str(StringId s);
    void clearString(StringId s);
    // The string check, step by step.
    double updataString(StringId s);
    void readCounts(StringId s);
    void clearWholeArray(StringId s);
    void dropString(StringId s);
    bool loadStringModule(StringId s);
    void showStringFigures(StringId s);
    void judgeString(StringId s);
    void refreshStringCables(StringId s);
    void showArrayTotals();
    // The DC/AC ratio on "Multi-String" and in the System List; empty clears them.
    void showDcAc(std::optional<double> ratio);
    // The result page repeats figures that other pages show: the array totals, or the
    // inverter's figures (the power ratio belongs to both).
    static constexpr unsigned kTotalsCopies = 1, kInverterCopies = 2;
    void copyToResult(unsigned which);
    void kkk(StringId s);
    void stringEnergy(StringId s, double coefficient);
    void showYield();
    static bool parseShown(const std::string& text, double& value);
    void xiansun(CableId c);
    TCableDesign& cable(CableId c);
    bool loadInverter(const std::string& model);
    void showYieldFigure();
    void forgetInverterJudgements();
    void clearStringMarks(StringId s);
    void showAdvice(TStringAdvice advice);
    void writeInverterSystemList();
    void showSiteEnergy();
    void recheckStringsInUse();
    void dropInverterSheet(const std::string& model);
    void showInputCurrents();
    void showInputChoices();
    void recheckDesignTemperatureRows();
    bool stringInUse(StringId s) const;
    TStringAdvice adviceFor(StringId s) const;
    void siteLoaded();
    void siteShown(const std::string& country, const std::string& city, bool noteShown);

    Catalogue& catalogue_;
    const UserTexts& texts_;
    Messages& messages_;
    ApplicationState& app_;
    PageModel page_;
    TDesignProject design_;
    bool closed_ = false;
    SessionSiteModelSetting sessionSiteModel_;
    SiteModelSetting* siteModelSetting_ = &sessionSiteModel_;
    SiteModelKind siteModel_ = SiteModelKind::Classic;
    std::unique_ptr<SizingAssistant> sizing_;
    bool siteKept_ = false;
    std::array<bool, 3> keptStrings_{};
    // The check of the string in hand showed the danger message already.
    bool warned_ = false;
    std::optional<CoordinateSite> coordinateSite_;
    std::string countryShown_;  // what the country list shows, for the coordinates item
    std::optional<EconomicsResult> economics_;
    std::optional<LossChainResult> chain_;
    bool planeReading_ = true;  // false while code sets a plane's inputs one by one
};

}  // namespace juv
