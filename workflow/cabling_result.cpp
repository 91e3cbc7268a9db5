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
    if (siteModel_ == SiteModelKind::Sky) showYield();
}

void DesignWorkflow::updata_result() {
    page_.setText("Position", page_.text("ComboBox2") + ";" + page_.text("ComboBox1"));
    page_.setText("Temp", page_.text("SpinEdit3"));
    double power = 0;
    if (!parseShown(page_.text("Power"), power)) return;  // the rest keep their texts
    copyToResult(kTotalsCopies | kInverterCopies);
}

// Each figure of the result page is the text its own page shows, the peak power
// converted to kWp. A nominal power that does not read back leaves that copy as it was.
void DesignWorkflow::copyToResult(unsigned which) {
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

void DesignWorkflow::connectHandlers() {
    page_.onChange("ComboBox1", [this] { ComboBox1Change(); });
    page_.onChange("ComboBox2", [this] { ComboBox2Change(); });
    page_.onChange("SpinEdit1", [this] { SpinEdit1Change(); });
    page_.onChange("SpinEdit2", [this] { SpinEdit2Change(); });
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
        page_.onChange(c.inputList, [this, s] { inputChanged(s); });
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
    connectPlanes();
}

}  // namespace juv
