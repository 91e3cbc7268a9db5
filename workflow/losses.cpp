// The sky model's losses: the dialog's inputs and the loss chain behind the yield.
#include "engine/array_totals.h"
#include "engine/number_format.h"
#include "workflow/design_workflow.h"

namespace juv {

// The classic yield as the classic model computes it; in the sky model the loss chain's,
// on the model's own half-hour steps, whenever a yield can be stated at all.
void DesignWorkflow::computeYield() {
    chain_.reset();
    if (siteModel_ == SiteModelKind::Sky && hasInverterSheet() && !siteKept_) {
        chain_ = juv::lossChain(lossChainInput(design_));
        design_.YearlyYield = chain_->yield;
        return;
    }
    design_.YearlyYield = yearlyYield(design_.StringA, design_.StringB, design_.StringC,
                                      design_.Limits.MaxEfficiency);
}

// The chain's figures beside the yield, while the Result page states one.
void DesignWorkflow::showLossFigures() {
    const bool shown = chain_ && yieldInUse() && !page_.text("Power_Year").empty();
    const LossChainTexts texts = shown ? lossChainTexts(*chain_) : LossChainTexts{};
    page_.setText(kSpecificYieldDisplay, texts.specificYield);
    page_.setText(kPerformanceRatioDisplay, texts.performanceRatio);
    page_.setEnabled(kLossesButton, shown);
    showPlaneFigures(shown);
}

void DesignWorkflow::setLosses(const TLossSettings& losses) {
    design_.Losses = losses;
    showYield();
}

bool DesignWorkflow::typeLoss(const std::string& name, const std::string& text) {
    const LossInputRow* row = lossInput(name);
    TLossSettings losses = design_.Losses;
    if (row == nullptr || !setLossText(*row, losses, text)) return false;
    setLosses(losses);
    return true;
}

bool DesignWorkflow::chooseMounting(const std::string& text) {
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

}  // namespace juv
