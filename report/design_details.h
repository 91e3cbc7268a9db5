// The second page of the report, "Design details", as data: every text it prints, already
// in the interface language and in the program's number formats, and the figures its
// chart is drawn from. Filled from the pages and the design in one place; the preview,
// the printer, the PDF and the replay tool all lay out this one model.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/design_state.h"
#include "engine/economics.h"
#include "engine/loss_chain.h"
#include "engine/page_model.h"
#include "engine/report_source.h"
#include "engine/site_model_choice.h"

namespace juv {

// A captioned figure: "Latitude [Degree]", "52.5".
struct DetailsItem {
    std::string caption;
    std::string value;
};

struct DetailsHead {
    std::string heading;  // "Design details"
    // Project design unit, designer, country, city, latitude, height, date of printing,
    // program version, site model.
    std::vector<DetailsItem> items;
    // The customer block: name, address, project reference, those entered; none when
    // nothing is.
    std::string customerHeading;
    std::vector<DetailsItem> customer;
};

// The energy of the months as a chart and a table of three columns: the month, a middle
// column and the energy. In the classic model the middle column is the energy per kWp of
// peak power; with the sky model's loss chain it is the irradiation on the plane [kWh/m2]
// and the energy is the chain's AC energy.
struct DetailsEnergy {
    std::string heading;
    std::string chartTitle;
    std::array<std::string, 12> months;       // short month names, January first
    std::array<double, 12> yields{};          // the plant's energy of each month [kWh]: the bars
    std::array<std::string, 12> yieldTexts;   // the same as shown, on the bars and in the table
    std::array<std::string, 12> middleTexts;  // per kWp, or the irradiation on the plane
    std::string monthColumn, middleColumn, yieldColumn;
    std::string yearCaption, yearMiddle, yearYield;  // the table's sum row
    // Peak power, yearly yield, specific yield; with a loss chain also the performance ratio.
    std::vector<DetailsItem> totals;
};

// One entry of the loss diagram as printed: the stage, the energy after it and its change
// with the sign ("+12.3", "-45.6"; none for the first entry, which starts the chain), and
// the figures its bar is drawn from.
struct DetailsLossStage {
    std::string name, energy, change;
    double energyValue = 0;  // [kWh]
    double changeValue = 0;  // [kWh], below 0 for a loss
};

// The sky model's loss chain: a waterfall of the stages beside their table.
struct DetailsLosses {
    std::string heading;  // "Loss diagram"
    std::string energyColumn, changeColumn;
    std::vector<DetailsLossStage> stages;  // in the order of kLossStages
};

// One check of a string: the value, the limit it is held against (with "≥" or "≤"),
// the signed margin (positive inside the limit) and the mark as the page shows it.
struct DetailsCheck {
    std::string value, limit, margin;
    TCheckMark mark = cmNone;
};

struct DetailsString {
    std::string name;                  // "String-A"
    std::string module;                // maker and type as chosen
    std::vector<DetailsCheck> checks;  // one per caption of DetailsStrings
    std::vector<std::string> ranges;   // the sizing assistant's lines under the inputs
};

struct DetailsStrings {
    std::string heading;
    std::string valueColumn, limitColumn, marginColumn;
    std::vector<std::string> captions;   // the checked rows of "Multi-String"
    std::vector<DetailsString> strings;  // those in use, in order
    // The current of each inverter input in use against the input's limit.
    std::vector<std::pair<std::string, DetailsCheck>> inputs;
    // The array's nominal power ratio against its band.
    std::string ratioCaption;
    DetailsCheck ratio;
    // The DC/AC ratio beside it, a value without a limit or a mark; empty when none is shown.
    std::string dcAcCaption;
    DetailsCheck dcAc;
};

struct DetailsRun {
    std::string side;                  // "DC-Side" or "AC-Side"
    std::string name;                  // the string of a DC run; empty for the AC run
    std::array<std::string, 7> cells;  // as the page shows them, in the rows' order
    TCheckMark mark = cmNone;          // of the loss rate
};

struct DetailsCables {
    std::string heading;
    std::array<std::string, 7> captions;
    std::vector<DetailsRun> runs;  // in use, DC runs first
};

struct DetailsSheetBlock {
    std::string heading;
    std::vector<DetailsItem> lines;
};

struct DetailsInverter {
    std::string heading;
    DetailsItem model;
    std::vector<DetailsSheetBlock> blocks;
};

struct DetailsFinding {
    bool danger = false;
    std::string text;                 // the band's heading text
    std::vector<std::string> checks;  // the checks it names
};

struct DetailsWarnings {
    std::string heading;
    std::vector<DetailsFinding> findings;
    std::string noneText;  // printed when there is no finding
};

// What the plant earns: the Result page's five figures with their units, the cumulative
// cash flow by year for the chart, and the economics inputs with their units.
struct DetailsEconomics {
    std::string heading;
    std::vector<DetailsItem> figures;
    std::string chartTitle;
    std::vector<double> cumulative;  // [currency] by year, year 1 first
    std::optional<int> paybackYear;  // the bar marked
    std::vector<DetailsItem> inputs;
};

// The planes of the strings in use (sky model): a table of the string, tilt, azimuth,
// yearly irradiation on its plane and share of the yield, and a chart of the monthly
// irradiation with a series per plane in use.
struct DetailsPlaneSeries {
    std::string name;                      // "A, C: 30°, 0°"
    std::array<double, 12> irradiation{};  // [kWh/m2]
};
struct DetailsPlanes {
    std::string heading, chartTitle;
    std::array<std::string, 5> columns;  // the table's captions
    std::vector<std::array<std::string, 5>> rows;
    std::vector<DetailsPlaneSeries> series;
    std::array<std::string, 12> months;  // short month names, January first
};

struct DesignDetails {
    DetailsHead head;
    DetailsEnergy energy;
    // The loss diagram; only with the sky model's loss chain.
    std::optional<DetailsLosses> losses;
    // The planes; only with the sky model's loss chain.
    std::optional<DetailsPlanes> planes;
    DetailsStrings strings;
    DetailsCables cables;
    DetailsInverter inverter;
    DetailsWarnings warnings;
    // Left out while the Result page shows no economics figures (Investment 0).
    std::optional<DetailsEconomics> economics;
};

// Today's local date in ISO form, "2026-12-16": the date of printing.
std::string todayIso();

// The user text for a designed English text.
using DetailsLookup = std::function<std::string(const std::string& designed)>;

// Fills the page from what the pages show and the design holds. `printDate` is the date
// of printing in ISO form (YYYY-MM-DD), `version` the program's version text. A string is
// in use as on page one: neither of its counts reads "0".
DesignDetails fillDesignDetails(const PageModel& page, const TDesignProject& design,
                                SiteModelKind siteModel, const std::string& version,
                                const std::string& printDate, const DetailsLookup& tr);
// The same from a report source, with its economics and, in the sky model, its loss chain.
DesignDetails fillDesignDetails(const ReportSource& source, const std::string& printDate);

// The energy section and the loss diagram from the sky model's loss chain: the months'
// AC energy and irradiation on the plane, the yield, specific yield and performance ratio
// in the texts of lossChainTexts. `peakPower` is the page's peak power text [kWp].
void fillChainDetails(DesignDetails& details, const LossChainResult& chain,
                      const std::string& peakPower, const DetailsLookup& tr);

// The planes section from the chain's figures of the design's strings.
DetailsPlanes fillPlaneDetails(const TDesignProject& design, const LossChainResult& chain,
                               const std::array<std::string, 12>& months, const DetailsLookup& tr);

// The economics section from the figures and the inputs they were computed from.
DetailsEconomics fillEconomicsDetails(const EconomicsResult& result, const TEconomics& input,
                                      const DetailsLookup& tr);

}  // namespace juv
