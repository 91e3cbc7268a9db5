// "Result": the figures copied from the other pages, the yield in use, the sky model's
// loss chain and planes, and the economics over the yield.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "workflow/workflow_page.h"

namespace juv {

class ResultPage : public WorkflowPage {
public:
    explicit ResultPage(DesignWorkflow& workflow) : WorkflowPage(workflow) {}

    void updata_result();
    // The result page repeats figures that other pages show: the array totals, or the
    // inverter's figures (the power ratio belongs to both).
    static constexpr unsigned kTotalsCopies = 1, kInverterCopies = 2;
    void copyToResult(unsigned which);

    // The yield of the model in use, computed and shown.
    void showYield();
    // The yield in use shown, with the loss figures and the economics that follow it.
    void showYieldFigure();
    // See DesignWorkflow::yieldInUse.
    std::optional<double> yieldInUse() const;

    const std::optional<EconomicsResult>& economics() const { return economics_; }
    void setEconomics(const TEconomics& economics);
    bool typeEconomics(const std::string& name, const std::string& text);

    const std::optional<LossChainResult>& lossChain() const { return chain_; }
    void setLosses(const TLossSettings& losses);
    bool typeLoss(const std::string& name, const std::string& text);
    bool chooseMounting(const std::string& text);

    std::vector<StringPlaneFigures> planeFigures() const;

private:
    void showEconomics();
    void computeYield();
    void showLossFigures();
    void showPlaneFigures(bool shown);

    std::optional<EconomicsResult> economics_;
    std::optional<LossChainResult> chain_;
};

}  // namespace juv
