// "Cabling": each run's loss from its material, length and cross-section.
#include "workflow/cabling_page.h"

#include <algorithm>

#include "engine/cable_loss.h"
#include "engine/number_format.h"
#include "workflow/result_page.h"

namespace juv {

CablingPage::CablingPage(DesignWorkflow& workflow) : WorkflowPage(workflow) {
    for (auto id : {CabA, CabB, CabC, CabAC}) {
        const CableControls& c = cableControls()[id];
        auto run = [this, id] {
            try {
                xiansun(id);
            } catch (const std::exception&) {
                // an empty length field: the run's texts stay as they were
            }
        };
        for (const std::string* name : {&c.material, &c.length, &c.crossSection})
            page_.onChange(*name, run);
    }
}

// One cable run. Throws std::invalid_argument, changing nothing, when the length or
// cross-section text is not a number; the cabling handlers swallow it.
void CablingPage::xiansun(CableId id) {
    const CableControls& c = cableControls()[id];
    TCableDesign& run = cable(id);
    const TCableInput input{page_.text(c.material), page_.text(c.length),
                            page_.text(c.crossSection)};
    if (id == CabAC) {
        // The AC run carries what the strings deliver now, also right after one of
        // them has dropped to no modules.
        design_.ArrayPower70 =
            design_.StringA.Power70 + design_.StringB.Power70 + design_.StringC.Power70;
        if (hasInverterSheet())
            acCableLoss(run, input, tr("Cu"), design_.ArrayPower70, design_.Limits);
        else
            acCableLoss(run, input, tr("Cu"), design_.ArrayPower70);
    } else {
        const TStringDesign& string = str(static_cast<StringId>(id));
        if (hasInverterSheet())
            dcCableLoss(run, input, tr("Cu"), string, design_.Limits);
        else
            dcCableLoss(run, input, tr("Cu"), string);
    }
    if (!run.inUse) {
        const std::string zero = id == CabA ? "0.0000" : "";
        page_.setText(c.resistance, zero);
        page_.setText(c.voltageDrop, zero);
        page_.setText(c.powerLoss, zero);
        page_.setText(c.lossRate, id == CabA ? "0.0000%" : "");
        page_.setMark(c.mark, cmNone);
        page_.setEnabled(c.group, false);
    } else {
        // A figure that cannot be computed (see TCableDesign) is left empty.
        page_.setText(c.resistance, formatFixed(run.resistance, 4));
        page_.setText(c.voltageDrop, run.lossKnown ? formatFixed(run.voltageDrop, 4) : "");
        page_.setText(c.powerLoss, run.lossKnown ? formatFixed(run.powerLoss, 4) : "");
        page_.setText(c.lossRate, run.rateKnown ? formatFixed(run.lossRate, 4) + "%" : "");
        page_.setMark(c.mark, run.mark);
    }
    // The sky model's yield carries the cables' losses.
    if (siteModel() == SiteModelKind::Sky) w_.result().showYield();
}

void CablingPage::resetCableInputs() {
    for (auto id : {CabA, CabB, CabC, CabAC}) {
        const CableControls& c = cableControls()[id];
        // Lists first: they run no handling; the length then finds them at their start.
        page_.setItemIndex(c.material, 0);
        const auto& sections = page_.control(c.crossSection).items;
        page_.setItemIndex(c.crossSection,
                           static_cast<int>(std::find(sections.begin(), sections.end(),
                                                      inputs::kStartCrossSection) -
                                            sections.begin()));
        page_.setText(c.length, startText(inputs::CableLength));
        cable(id) = TCableDesign{};
        page_.setEnabled(c.group, true);
    }
    w_.DC_AC_CLEAR();
}

}  // namespace juv
