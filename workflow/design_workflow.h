// The design workflow without a window: start-up, the menus, the page flow, the resets
// and the gating, and the design state that the pages share. Each page is an object of
// its own that wires its handlers (location_page.h … result_page.h). It reads and writes
// the page model only; the Qt window and the replay tool drive it through the same user
// events.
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
class LocationPage;
class InverterPage;
class StringsPage;
class CablingPage;
class ResultPage;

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
    Catalogue& catalogue() { return catalogue_; }

    // --- the pages ----------------------------------------------------------------
    LocationPage& location() { return *location_; }
    InverterPage& inverter() { return *inverter_; }
    StringsPage& strings() { return *strings_; }
    CablingPage& cabling() { return *cabling_; }
    ResultPage& result() { return *result_; }
    const LocationPage& location() const { return *location_; }
    const StringsPage& strings() const { return *strings_; }
    const ResultPage& result() const { return *result_; }

    // What the report is filled from.
    ReportSource reportSource() const {
        return {page_,
                design_,
                siteModel_,
                app_.VersionText,
                [this](const std::string& designed) { return tr(designed); },
                economics(),
                lossChain()};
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
    // The help text of the page shown.
    void showGuidance();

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
    void A_CLEAR();
    void B_CLEAR();
    void C_CLEAR();
    void chose_select();

    // --- site by coordinates -------------------------------------------------------
    // The country list's last item: picking it asks for coordinates through this hook
    // (the window's dialog), while the list goes on showing the site in use.
    std::function<void()> onCoordinates;
    // The site by coordinates in use; none while a catalogue city (or nothing) is chosen.
    const std::optional<CoordinateSite>& coordinateSite() const;

    // The design temperatures of the location page, as the checks use them.
    TCheckTemperatures designTemperatures() const { return {design_.MinPvTemp, design_.MaxPvTemp}; }

    static const std::array<StringControls, 3>& stringControls() { return juv::stringControls(); }
    static const std::array<CableControls, 4>& cableControls() { return juv::cableControls(); }
    static const std::vector<std::string>& inverterModels();

    // Whether the model in use has a data sheet (a catalogue row); without one nothing
    // is checked against, or divided by, the inverter's limits.
    bool hasInverterSheet() const;

    // A module type is chosen for the string (its type text is neither empty nor the prompt).
    bool moduleTypeChosen(StringId s) const;

    // The design's record of a string and of a cable run.
    TStringDesign& str(StringId s);
    TCableDesign& cable(CableId c);
    // Inside a handler the failure's own words go with the message as its detailed text.
    void catalogueFailed();

    // --- a design opened on a catalogue that lacks part of it ------------------------
    // Each part keeps what the design named, shown as it was entered but without
    // catalogue data: nothing is checked against it and "Result" stays closed until
    // the designer chooses that part again from the catalogue.
    // The parts are kept by the pages: `inverter().keepInverterWithoutSheet`,
    // `location().keepSiteWithoutData`, `strings().keepStringWithoutData`.
    bool siteKept() const;
    bool stringKept(StringId s) const;

    // --- economics ----------------------------------------------------------------
    // The yearly yield in use [kWh]: the one the Result page shows as "Power_Year". None
    // while no yield can be stated (no inverter data sheet, or a site without climate data).
    std::optional<double> yieldInUse() const;
    // The figures over the yield in use; none while Investment is 0 or no yield is in use.
    // The dialog's inputs go to `result().setEconomics` (all at once: its "OK", a design
    // file) or `result().typeEconomics` (one input by its name, as typed: false, and
    // nothing changes, for a name that is no input or a text outside the input's range).
    const std::optional<EconomicsResult>& economics() const;
    // Runs after every computation of the figures, for the view.
    std::function<void()> onEconomics;

    // --- losses of the sky model ------------------------------------------------------
    // The loss chain behind the yield in the sky model; none in the classic model or while
    // no yield is stated.
    // The dialog's inputs go to `result().setLosses` (all at once), `result().typeLoss` (one
    // percentage by its name, as typed) and `result().chooseMounting` (by its name or its
    // user text); a name or text that is none changes nothing and gives false.
    const std::optional<LossChainResult>& lossChain() const;
    // The "Losses…" command (enabled in the sky model) opens the dialog through this hook.
    std::function<void()> onLosses;

    // --- planes of the sky model ---------------------------------------------------------
    // Each string in use on its plane, as the loss chain computed them; none while there is
    // no chain.
    std::vector<StringPlaneFigures> planeFigures() const;

private:
    void declarePlanes();
    void declareDisplays();
    void fillListWithoutRepeats(const std::vector<std::string>& lists,
                                const std::function<std::vector<std::string>()>& source);
    void chooseSiteModel(SiteModelKind kind);
    void showSiteModel();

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
    std::unique_ptr<LocationPage> location_;
    std::unique_ptr<InverterPage> inverter_;
    std::unique_ptr<StringsPage> strings_;
    std::unique_ptr<CablingPage> cabling_;
    std::unique_ptr<ResultPage> result_;
};

}  // namespace juv
