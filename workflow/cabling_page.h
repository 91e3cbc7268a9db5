// "Cabling": the three DC runs and the AC run.
#pragma once

#include "workflow/workflow_page.h"

namespace juv {

class CablingPage : public WorkflowPage {
public:
    // Wires each run's material, length and cross-section to the run.
    explicit CablingPage(DesignWorkflow& workflow);

    void xiansun_DCA() { xiansun(CabA); }
    void xiansun_DCB() { xiansun(CabB); }
    void xiansun_DCC() { xiansun(CabC); }
    void xiansun_AC() { xiansun(CabAC); }
    // One cable run. Throws std::invalid_argument, changing nothing, when the length or
    // cross-section text is not a number.
    void xiansun(CableId c);

    // Every cable run's inputs back to their start choices.
    void resetCableInputs();
};

}  // namespace juv
