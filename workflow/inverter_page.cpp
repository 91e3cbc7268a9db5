// "Inverter Select ": the fixed model list, the data sheet and the picture.
#include <set>

#include "engine/inverter_inputs.h"
#include "engine/inverter_limits.h"
#include "engine/number_format.h"
#include "workflow/inverter_page.h"

#include "workflow/cabling_page.h"
#include "workflow/result_page.h"
#include "workflow/strings_page.h"

namespace juv {

namespace {
const std::set<std::string> kTransformerless{
    "JUV-R1K5TL",    "JUV-R2KTL",    "JUV-R3KTL",    "JUV-R4KTL",    "JUV-R4K6TL",
    "JUV-R1K5TL-AU", "JUV-R2KTL-AU", "JUV-R3KTL-AU", "JUV-R4KTL-AU", "JUV-R4K6TL-AU"};

// The data sheet's value labels, in the order they are filled.
const char* const kDataSheetLabels[] = {"Label93",  "Label94",  "Label95",  "Label96",  "Label97",
                                        "Label98",  "Label99",  "Label113", "Label114", "Label115",
                                        "Label116", "Label117", "Label135", "Label47",  "Label136",
                                        "Label137", "Label138", "Label139", "Label150", "Label151"};

struct Geometry {
    int top, height, width;
};

Geometry pictureGeometry(const std::string& model) {
    static const std::set<std::string> central{"JUV-R250K", "JUV-R250KTL", "JUV-R500KTL"};
    static const std::set<std::string> medium{"JUV-R5K", "JUV-R6K"};
    static const std::set<std::string> small{"JUV-R1K5",    "JUV-R1K5-UK", "JUV-R1K5LV", "JUV-R2K2",
                                             "JUV-R2K2-UK", "JUV-R2K5",    "JUV-R2K5-UK"};
    if (kTransformerless.count(model)) return {365, 90, 65};
    if (central.count(model)) return {345, 120, 85};
    if (medium.count(model)) return {340, 120, 70};
    if (small.count(model)) return {370, 80, 85};
    return {340, 123, 69};
}
}  // namespace

InverterPage::InverterPage(DesignWorkflow& workflow) : WorkflowPage(workflow) {
    page_.onChange("ComboBox17", [this] { ComboBox17Change(); });
    page_.onChange("ComboBox18", [this] { ComboBox18Change(); });
}

// Loads a model into the data sheet and the limits; the picture is handled here too.
// False when the catalogue failed (message shown, nothing changed). A model without a
// row is reported the same way but leaves no data sheet at all: the previous model's
// sheet and limits would otherwise pass for this one's. True then, so that the strings
// are checked again, now without limits.
bool InverterPage::loadInverter(const std::string& model) {
    std::optional<TInverterData> found;
    try {
        found = catalogue_.LoadInverter(model);
    } catch (const std::exception&) {
        catalogueFailed();
        return false;
    }
    if (!found) {
        catalogueFailed();
        dropInverterSheet(model);
        return true;
    }
    const TInverterData& inv = *found;
    const TInverterLimits& limits = design_.Limits = inverterLimits(inv, design_.MaxAcPowerFactor);
    design_.Inverter = inv;
    w_.strings().showInputChoices();
    page_.setText("Label93", inv.work_temp);
    page_.setText("Label94", inv.protect_grade);
    page_.setText("Label95", inv.noise_grade);
    page_.setText("Label96", inv.pinterface);
    page_.setText("Label97", inv.geli_type);
    page_.setText("Label98", inv.ssize);
    page_.setText("Label99", inv.weight);
    page_.setText("Label113", formatGeneral(limits.MaxPVPower / 1000));
    page_.setText("Label114", inv.max_v);
    page_.setText("Label115", inv.mpp_range);
    page_.setText("Label116", hasTwoInputs(model) ? "2*" + inv.input_maxI : inv.input_maxI);
    page_.setText("Label117", inv.wire_type);
    page_.setText("Label135", inv.output_ACpower);
    page_.setText("Label47", formatGeneral(limits.MaxACPower));
    page_.setText("Label136", inv.range_v);
    page_.setText("Label137", inv.range_hz);
    page_.setText("Label138", inv.zongxiebo);
    page_.setText("Label139", inv.factor_power);
    page_.setText("Label150", inv.xiaolv_max);
    page_.setText("Label151", inv.xiaolv_ouzhou);

    page_.setPicture("Image26", "");
    if (!inv.pic.empty()) {
        page_.setVisible("Image26", true);
        if (!w_.pictureDecodes || w_.pictureDecodes(inv.pic))
            page_.setPicture("Image26", inv.pic);
        else
            messages_.show(tr("The picture in database is error,please check!"));
    }
    w_.result().showYieldFigure();
    return true;
}

void InverterPage::dropInverterSheet(const std::string& model) {
    design_.Inverter = TInverterData{};
    design_.Limits = TInverterLimits{};
    // The inputs follow the model's name, which stays: its strings keep their choices.
    design_.Limits.Inputs = hasTwoInputs(model) ? 2 : 1;
    w_.strings().showInputChoices();
    for (const char* label : kDataSheetLabels) page_.setText(label, "");
    page_.setPicture("Image26", "");
    forgetInverterJudgements();
    w_.result().showYieldFigure();
}

// The list shows the name whether or not it is one of its items; the strings in use
// are checked again, now against nothing.
void InverterPage::keepInverterWithoutSheet(const std::string& model) {
    page_.setText("ComboBox17", model);
    const Geometry g = pictureGeometry(model);
    page_.setGeometry("Image26", g.top, g.height, g.width);
    dropInverterSheet(model);
    w_.strings().recheckStringsInUse();
    chose_select();
    writeInverterSystemList();
    w_.strings().energy_sum_page3_page4();
}

// What was judged against the previous model's limits goes with its data sheet. The
// strings in use are checked again right after, without limits; clearing here also
// covers a string whose check cannot run (a count text that does not read).
void InverterPage::forgetInverterJudgements() {
    for (auto s : {StrA, StrB, StrC}) {
        for (const StringRow& row : stringRows())
            if (row.isLimit()) page_.setText(row.display[s], "");
        w_.strings().clearStringMarks(s);
    }
    page_.setText(kPowerRatioDisplay, "");
    page_.setMark(kPowerRatioMark, cmNone);
    w_.strings().showDcAc(std::nullopt);
    for (const char* name : kInputCurrentMarks) page_.setMark(name, cmNone);
    for (auto id : {CabA, CabB, CabC, CabAC}) {
        TCableDesign& run = cable(id);
        if (!run.inUse) continue;  // an idle run's zeros claim nothing
        const CableControls& c = cableControls()[id];
        run.rateKnown = false;
        run.lossRate = 0;
        run.mark = cmNone;
        page_.setText(c.lossRate, "");
        page_.setMark(c.mark, cmNone);
        if (id == CabAC) {  // its current came from the Euro efficiency
            run.lossKnown = false;
            run.current = run.voltageDrop = run.powerLoss = 0;
            page_.setText(c.voltageDrop, "");
            page_.setText(c.powerLoss, "");
        }
    }
}

// The result page's copies of the inverter's figures, then the System List block.
void InverterPage::writeInverterSystemList() {
    w_.result().copyToResult(ResultPage::kInverterCopies);
    page_.setText("Label66", tr("Module type:") + page_.text("ComboBox17"));
    page_.setText("Label67", tr("Max. PV-generator power[KW]:") + page_.text("Label113"));
    page_.setText("Label68", tr("Max.AC power[KW]:") + page_.text("Label47"));
    page_.setText("Label69", tr("Euro efficiency (at nom) :") + page_.text("Label151"));
    page_.setText("Label70", tr("Max. efficiency :") + page_.text("Label150"));
    page_.setText("Label71", tr("Gride voltage[V]:") + page_.text("Label136"));
    page_.setText("Label72", tr("Grid frequency range[Hz]:") + page_.text("Label137"));
    page_.setText("Label48", tr("Protection Type:") + page_.text("Label94"));
}

void InverterPage::inverter_init() {
    page_.setItemIndex("ComboBox17", 0);
    page_.setGeometry("Image26", 370, 80, 85);
    if (!loadInverter(page_.text("ComboBox17"))) return;
    w_.strings().recheckStringsInUse();
    writeInverterSystemList();
}

void InverterPage::ComboBox17Change() {
    const std::string model = page_.text("ComboBox17");
    const Geometry g = pictureGeometry(model);
    page_.setGeometry("Image26", g.top, g.height, g.width);
    if (loadInverter(model)) {
        w_.strings().recheckStringsInUse();
        chose_select();
        writeInverterSystemList();
    }
    w_.strings().energy_sum_page3_page4();
}

// Hidden picture maintenance: stores the shown picture for the chosen model.
void InverterPage::ComboBox18Change() {
    try {
        if (!catalogue_.StoreInverterPicture(page_.text("ComboBox18"),
                                             page_.control("Image26").picture)) {
            catalogueFailed();
            return;
        }
        messages_.show(tr("保存图片成功！"));
    } catch (const std::exception&) {
        catalogueFailed();
    }
}

}  // namespace juv
