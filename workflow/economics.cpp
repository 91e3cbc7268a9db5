// What the plant earns: the economics dialog's inputs and the figures over the yield in use.
#include "workflow/design_workflow.h"

namespace juv {

void DesignWorkflow::showEconomics() {
    const std::optional<double> yield = yieldInUse();
    if (yield && design_.Economics.Investment > 0)
        economics_ = juv::economics(design_.Economics, *yield);
    else
        economics_.reset();
    if (onEconomics) onEconomics();
}

void DesignWorkflow::setEconomics(const TEconomics& economics) {
    design_.Economics = economics;
    showEconomics();
}

bool DesignWorkflow::typeEconomics(const std::string& name, const std::string& text) {
    const EconomicsInputRow* row = economicsInput(name);
    if (row == nullptr || !setEconomicsText(*row, design_.Economics, text)) return false;
    showEconomics();
    return true;
}

}  // namespace juv
