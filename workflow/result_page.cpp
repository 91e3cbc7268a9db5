// "Result": the figures it repeats from the other pages, the yield in use with the sky
// model's loss chain and planes, and the economics over that yield.
#include "workflow/result_page.h"

#include <array>

#include "engine/array_totals.h"
#include "engine/number_format.h"
#include "engine/number_parse.h"

namespace juv {

namespace {
// Reads a figure back from its display, in the locale's notation.
bool parseShown(const std::string& text, double& value) {
    std::string plain = text;
    for (char& ch : plain)
        if (ch == decimalSeparator()) ch = '.';
    return parseReal(plain, value);
}
}  // namespace

void ResultPage::updata_result() {
    page_.setText("Position", page_.text("ComboBox2") + ";" + page_.text("ComboBox1"));
    page_.setText("Temp", page_.text("SpinEdit3"));
    double power = 0;
    if (!parseShown(page_.text("Power"), power)) return;  // the rest keep their texts
    copyToResult(kTotalsCopies | kInverterCopies);
}

// Each figure of the result page is the text its own page shows, the peak power
// converted to kWp. A nominal power that does not read back leaves that copy as it was.
void ResultPage::copyToResult(unsigned which) {
    struct Copy {
        const char* result;
        const char* shown;
        unsigned groups;
        bool wattsToKilowatts;
    };
    static const Copy copies[] = {
        {"PV_Power", "Power", kTotalsCopies, true},
        {"PV_Num", "SumNum", kTotalsCopies, false},
        {"Pv_Area", "Area", kTotalsCopies, false},
        {"Power_Rate", "PowerRate", kTotalsCopies | kInverterCopies, false},
        {kDcAcDisplay, kDcAcTotalsDisplay, kTotalsCopies | kInverterCopies, false},
        {"DCMAX_Power", "Label113", kInverterCopies, false},
        {"AVMAX_Power", "Label47", kInverterCopies, false},
        {"Inverter_rate", "Label150", kInverterCopies, false},
    };
    for (const Copy& copy : copies) {
        if (!(copy.groups & which)) continue;
        if (copy.wattsToKilowatts) {
            double power = 0;
            if (parseShown(page_.text(copy.shown), power))
                page_.setText(copy.result, formatFixed(power / 1000, 3));
        } else {
            page_.setText(copy.result, page_.text(copy.shown));
        }
    }
}

// Without the inverter's data sheet there is no efficiency, so no yield to state.
std::optional<double> ResultPage::yieldInUse() const {
    if (!hasInverterSheet() || w_.siteKept()) return std::nullopt;
    return design_.YearlyYield;
}

// The economics start from the yield shown, so they follow every change of it.
void ResultPage::showYieldFigure() {
    const std::optional<double> yield = yieldInUse();
    page_.setText("Power_Year", yield ? formatFixed(*yield, 1) : "");
    showLossFigures();
    showEconomics();
}

void ResultPage::showYield() {
    computeYield();
    showYieldFigure();
}

// The classic yield as the classic model computes it; in the sky model the loss chain's,
// on the model's own half-hour steps, whenever a yield can be stated at all.
void ResultPage::computeYield() {
    chain_.reset();
    if (siteModel() == SiteModelKind::Sky && hasInverterSheet() && !w_.siteKept()) {
        chain_ = juv::lossChain(lossChainInput(design_));
        design_.YearlyYield = chain_->yield;
        return;
    }
    design_.YearlyYield = yearlyYield(design_.StringA, design_.StringB, design_.StringC,
                                      design_.Limits.MaxEfficiency);
}

// The chain's figures beside the yield, while the Result page states one.
void ResultPage::showLossFigures() {
    const bool shown = chain_ && yieldInUse() && !page_.text("Power_Year").empty();
    const LossChainTexts texts = shown ? lossChainTexts(*chain_) : LossChainTexts{};
    page_.setText(kSpecificYieldDisplay, texts.specificYield);
    page_.setText(kPerformanceRatioDisplay, texts.performanceRatio);
    page_.setEnabled(kLossesButton, shown);
    showPlaneFigures(shown);
}

void ResultPage::setLosses(const TLossSettings& losses) {
    design_.Losses = losses;
    showYield();
}

bool ResultPage::typeLoss(const std::string& name, const std::string& text) {
    const LossInputRow* row = lossInput(name);
    TLossSettings losses = design_.Losses;
    if (row == nullptr || !setLossText(*row, losses, text)) return false;
    setLosses(losses);
    return true;
}

bool ResultPage::chooseMounting(const std::string& text) {
    for (MountingKind kind : mountingKinds()) {
        const std::string name = mountingName(kind);
        if (text == name || text == tr(name)) {
            TLossSettings losses = design_.Losses;
            losses.Mounting = kind;
            setLosses(losses);
            return true;
        }
    }
    return false;
}

void ResultPage::showEconomics() {
    const std::optional<double> yield = yieldInUse();
    if (yield && design_.Economics.Investment > 0)
        economics_ = juv::economics(design_.Economics, *yield);
    else
        economics_.reset();
    if (w_.onEconomics) w_.onEconomics();
}

void ResultPage::setEconomics(const TEconomics& economics) {
    design_.Economics = economics;
    showEconomics();
}

bool ResultPage::typeEconomics(const std::string& name, const std::string& text) {
    const EconomicsInputRow* row = economicsInput(name);
    if (row == nullptr || !setEconomicsText(*row, design_.Economics, text)) return false;
    showEconomics();
    return true;
}

std::vector<StringPlaneFigures> ResultPage::planeFigures() const {
    if (!chain_) return {};
    return stringPlaneFigures(design_, *chain_);
}

// The table of planes and their monthly chart, while the Result page states a yield.
void ResultPage::showPlaneFigures(bool shown) {
    const std::vector<StringPlaneFigures> figures =
        shown ? planeFigures() : std::vector<StringPlaneFigures>{};
    std::array<const StringPlaneFigures*, 3> row{};
    for (const StringPlaneFigures& f : figures) row.at(static_cast<std::size_t>(f.string)) = &f;
    page_.setEnabled(kPlanesButton, !figures.empty());
    for (auto s : {StrA, StrB, StrC}) {
        const PlaneControls& c = planeControls()[s];
        const StringPlaneFigures* f = row[s];
        page_.setText(c.rowString, f ? std::string(1, c.letter) : "");
        page_.setText(c.rowTilt, f ? std::to_string(f->angles.tilt) : "");
        page_.setText(c.rowAzimuth, f ? std::to_string(f->angles.azimuth) : "");
        page_.setText(c.rowIrradiation, f ? planeIrradiationText(*f) : "");
        page_.setText(c.rowShare, f ? planeShareText(*f) : "");
        for (const std::string* name :
             {&c.rowString, &c.rowTilt, &c.rowAzimuth, &c.rowIrradiation, &c.rowShare})
            page_.setVisible(*name, f != nullptr);
    }
    const std::vector<PlaneSeriesFigures> planes = planeSeries(figures);
    for (std::size_t i = 0; i < planeControls().size(); ++i) {
        const std::string& series = planeControls()[i].series;
        if (i < planes.size()) {
            std::vector<std::string> labels;
            std::vector<double> values;
            for (std::size_t m = 0; m < 12; ++m) {
                labels.push_back(std::to_string(m + 1));
                values.push_back(planes[i].irradiation[m]);
            }
            page_.setBars(series, std::move(labels), std::move(values));
            page_.setText(series, planes[i].name);
        } else {
            page_.setBars(series, {}, {});
            page_.setText(series, "");
        }
        page_.setVisible(series, i < planes.size());
    }
}

}  // namespace juv
