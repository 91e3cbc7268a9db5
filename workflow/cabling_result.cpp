// "Cabling" and "Result", and the wiring of every handler to its display.
#include "engine/cable_loss.h"
#include "engine/number_format.h"
#include "workflow/design_workflow.h"

namespace juv {

// One cable run. Throws std::invalid_argument, changing nothing, when the length or
// cross-section text is not a number; the cabling handlers swallow it.
void DesignWorkflow::xiansun(CableId id) {
    const CableControls& c = cableControls()[id];
    TCableDesign& run = cable(id);
    const TCableInput input{page_.text(c.material), page_.text(c.length),
                            page_.text(c.crossSection)};
    if (id == CabAC) {
        // The AC run carries what the strings deliver now, also right after one of
        // them has dropped to no modules.
        design_.ArrayPower70 =
            design_.StringA.Power70 + design_.StringB.Power70 + design_.StringC.Power70;
        acCableLoss(run, input, tr("Cu"), design_.ArrayPower70, design_.Limits);
    } else {
        dcCableLoss(run, input, tr("Cu"), str(static_cast<StringId>(id)), design_.Limits);
    }
    if (!run.inUse) {
        const std::string zero = id == CabA ? "0.0000" : "";
        page_.setText(c.resistance, zero);
        page_.setText(c.voltageDrop, zero);
        page_.setText(c.powerLoss, zero);
        page_.setText(c.lossRate, id == CabA ? "0.0000%" : "");
        page_.setMark(c.mark, cmNone);
        page_.setEnabled(c.group, false);
        return;
    }
    page_.setText(c.resistance, formatFixed(run.resistance, 4));
    page_.setText(c.voltageDrop, formatFixed(run.voltageDrop, 4));
    page_.setText(c.powerLoss, formatFixed(run.powerLoss, 4));
    page_.setText(c.lossRate, formatFixed(run.lossRate, 4) + "%");
    page_.setMark(c.mark, run.mark);
}

void DesignWorkflow::updata_result() {
    TDesignResult& r = design_.Result;
    r.locationText = page_.text("ComboBox2") + ";" + page_.text("ComboBox1");
    page_.setText("Position", r.locationText);
    r.tempText = page_.text("SpinEdit3");
    page_.setText("Temp", r.tempText);
    double power = 0;
    if (!parseShown(page_.text("Power"), power)) return;
    r.peakPowerText = formatFixed(power / 1000, 3);
    page_.setText("PV_Power", r.peakPowerText);
    r.moduleCountText = page_.text("SumNum");
    page_.setText("PV_Num", r.moduleCountText);
    r.areaText = page_.text("Area");
    page_.setText("Pv_Area", r.areaText);
    r.ratioText = page_.text("PowerRate");
    page_.setText("Power_Rate", r.ratioText);
    r.maxDcText = page_.text("Label113");
    page_.setText("DCMAX_Power", r.maxDcText);
    r.maxAcText = page_.text("Label47");
    page_.setText("AVMAX_Power", r.maxAcText);
    page_.setText("Power_Rate", r.ratioText);
    r.efficiencyText = page_.text("Label150");
    page_.setText("Inverter_rate", r.efficiencyText);
}

void DesignWorkflow::connectHandlers() {
    page_.onChange("ComboBox1", [this] { ComboBox1Change(); });
    page_.onChange("ComboBox2", [this] { ComboBox2Change(); });
    page_.onChange("SpinEdit3", [this] { SpinEdit3Change(); });
    page_.onChange("SpinEdit4", [this] { SpinEdit4Change(); });
    page_.onChange("SpinEdit5", [this] { SpinEdit5Change(); });
    page_.onChange("ComboBox17", [this] { ComboBox17Change(); });
    page_.onChange("ComboBox18", [this] { ComboBox18Change(); });
    for (auto s : {StrA, StrB, StrC}) {
        const StringControls& c = stringControls()[s];
        page_.onChange(c.makerList, [this, s] { makerChanged(s); });
        page_.onChange(c.typeList, [this, s] { typeChanged(s); });
        page_.onChange(c.stringsInput, [this, s] { countChanged(s, true); });
        page_.onChange(c.perStringInput, [this, s] { countChanged(s, false); });
    }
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

}  // namespace juv
