// Every named display of the main window, with its kind, start text and flags.
// The Qt window binds one widget to each of these names.
#include <algorithm>

#include "workflow/design_workflow.h"

namespace juv {

// The list is built once, on the first call, and every later call returns the same vector.
// ComboBox17 and ComboBox18 are both filled from it, so an item index means the same model in
// either list.
const std::vector<std::string>& DesignWorkflow::inverterModels() {
    static const std::vector<std::string> models{
        "JUV-R1K5",     "JUV-R1K5-UK", "JUV-R1K5LV",   "JUV-R1K5TL", "JUV-R1K5TL-AU", "JUV-R2KTL",
        "JUV-R2KTL-AU", "JUV-R2K2",    "JUV-R2K2-UK",  "JUV-R2K5",   "JUV-R2K5-UK",   "JUV-R3KTL",
        "JUV-R3KTL-AU", "JUV-R4KTL",   "JUV-R4KTL-AU", "JUV-R4K6TL", "JUV-R4K6TL-AU", "JUV-R5K",
        "JUV-R6K",      "JUV-R10K",    "JUV-R20K",     "JUV-R30K",   "JUV-R50K",      "JUV-R100K",
        "JUV-R250K",    "JUV-R250KTL", "JUV-R500KTL"};
    return models;
}

// Each control is added to page_ under the name the window binds a widget to. The lambdas below
// set its kind, start text and flags, and return the control so that a caller can change more
// flags.
void DesignWorkflow::declareDisplays() {
    PageModel& p = page_;
    auto label = [&](const std::string& name, const std::string& caption = {}) {
        // When the caption is omitted, the label gets an empty text without a lookup. A given
        // caption is translated with tr.
        return &p.add(name, ControlKind::Label, caption.empty() ? std::string{} : tr(caption));
    };
    // Fields declared this way only display values, so they start read-only. Their start text is
    // used as given, not translated.
    auto field = [&](const std::string& name, const std::string& text = {}) {
        Control& c = p.add(name, ControlKind::TextField, text);
        c.readOnly = true;
        return &c;
    };
    // A number input as the design table declares it, under its own name or another.
    auto number = [&](const InputRow& row, const std::string& name = {},
                      const std::string& group = {}) {
        // The control takes the row's own name unless another name is passed. This lets one row,
        // such as inputs::Count, declare several inputs that share its range and start text.
        Control& c =
            p.add(name.empty() ? row.name : name, ControlKind::NumberInput, startText(row));
        c.minimum = row.minimum;
        c.maximum = row.maximum;
        c.group = group;
        return &c;
    };
    auto list = [&](const std::string& name, std::vector<std::string> items = {},
                    const std::string& group = {}) {
        Control& c = p.add(name, ControlKind::List);
        c.items = std::move(items);
        c.group = group;
        return &c;
    };
    auto mark = [&](const std::string& name) { p.add(name, ControlKind::Mark); };

    // Pages of the left page control.
    for (const char* name : {"Page3", "Page4", "Page5", "Page6", "Page7"})
        p.add(name, ControlKind::Page);
    // The five pages are named to the model in the same order in which they were added.
    p.setPages({"Page3", "Page4", "Page5", "Page6", "Page7"});

    // "ProjectInfo"
    list("ComboBox1")->text = tr("Choose Country !");
    list("ComboBox2");
    number(inputs::MaxPvTemp);
    number(inputs::MinPvTemp);
    number(inputs::ProjectTemp);
    field("RzEdit3");
    field("qing_jiao", "0");
    field("pian_jiao", "0");
    number(inputs::Tilt);
    number(inputs::Azimuth);
    field("Energy");
    // "Energy(KWh/KWp/Year)" in the classic model, the plane's irradiation in the sky model
    label(kEnergyCaption, kClassicEnergyCaption);
    label("SiteModel");
    Control& memo2 = p.add("Memo2", ControlKind::Memo,
                           tr("Surface Radiation every month of this city is the reference in"));
    memo2.readOnly = true;
    memo2.visible = false;
    p.add("Chart1", ControlKind::Chart);

    // "Inverter Select "
    Control& models = *list("ComboBox17", inverterModels());
    models.readOnly = true;  // a fixed list, not editable
    for (const char* name :
         {"Label93",  "Label94",  "Label95",  "Label96",  "Label97",  "Label98",  "Label99",
          "Label113", "Label114", "Label115", "Label116", "Label117", "Label135", "Label47",
          "Label136", "Label137", "Label138", "Label139", "Label150", "Label151"})
        label(name);
    Control& picture = p.add("Image26", ControlKind::Picture);
    picture.left = 22;
    picture.top = 370;
    picture.height = 80;
    picture.width = 85;
    Control& button = p.add("BitBtn1", ControlKind::Button);
    button.enabled = button.visible = false;
    Control& store = *list("ComboBox18", inverterModels());
    store.enabled = store.visible = false;

    // "Multi-String"
    for (const auto& s : stringControls()) {
        list(s.makerList);
        list(s.typeList);
        number(inputs::Count, s.stringsInput);
        number(inputs::Count, s.perStringInput);
        // The string's letter picks its column: 'A' gives 0 and 'C' gives 2. The column selects
        // this string's display and mark names from each row, and a mark is added only for rows
        // whose checked() is true.
        const auto column = static_cast<std::size_t>(s.letter - 'A');
        for (const StringRow& row : stringRows()) label(row.display[column]);
        for (const StringRow& row : stringRows())
            if (row.checked()) mark(row.mark[column]);
        // Shown while the inverter in use has two inputs.
        Control& input = *list(s.inputList, {"1", "2"});
        input.readOnly = true;
        // startInput counts from 1, so startInput 2 gives index 1 and text "2". The text is read
        // from items, so the shown text and the index always agree.
        input.itemIndex = s.startInput - 1;
        input.text = input.items[input.itemIndex];
        input.visible = false;
        label(s.inputCaption, "Inverter input")->visible = false;
    }
    // The mark at the same index goes with each input current display. kInputCurrentMarks must
    // therefore hold at least as many names as kInputCurrentDisplays.
    for (std::size_t i = 0; i < kInputCurrentDisplays.size(); ++i) {
        label(kInputCurrentDisplays[i]);
        mark(kInputCurrentMarks[i]);
    }
    for (const char* name : {"SumNum", "Area", "Power", kPowerRatioDisplay}) label(name);
    mark(kPowerRatioMark);
    label(kDcAcTotalsDisplay);
    Control& target = *list(inputs::DcAcTarget.name, stepItems(inputs::DcAcTarget));
    target.readOnly = true;  // a fixed list
    target.text = hundredthsText(inputs::DcAcTarget.start);
    // The index counts steps from the minimum, using integer division. If the minimum were 100,
    // the step 5 and the start 120, the index would be 4. The text comes from hundredthsText, so
    // the start is held in hundredths.
    target.itemIndex =
        (inputs::DcAcTarget.start - inputs::DcAcTarget.minimum) / inputs::DcAcTarget.step;
    // The sky model's plane controls are declared right after the Multi-String controls.
    declarePlanes();

    // "Cabling"
    const std::vector<std::string> sections{"1.5", "2.5", "4",   "6",   "10",  "16",
                                            "25",  "35",  "50",  "70",  "95",  "120",
                                            "150", "185", "240", "300", "400", "500"};
    // There is one group box for each of the four cable runs. Every control of a run carries the
    // box's name as its group.
    for (const auto& c : cableControls()) {
        p.add(c.group, ControlKind::GroupBox);
        // Item 0 is the translated start material, and both the index and the text are set to it.
        Control& material = *list(c.material, {tr(inputs::kStartMaterial), tr("Al")}, c.group);
        material.itemIndex = 0;
        material.text = material.items[0];
        material.readOnly = true;
        number(inputs::CableLength, c.length, c.group);
        Control& section = *list(c.crossSection, sections, c.group);
        section.text = inputs::kStartCrossSection;
        // The index is the position of the start cross-section in sections, so "1.5" would give 0
        // and "4" would give 2. This keeps the index in step with the text set on the line above.
        section.itemIndex = static_cast<int>(
            std::find(sections.begin(), sections.end(), section.text) - sections.begin());
        section.readOnly = true;
        for (const std::string* name : {&c.resistance, &c.voltageDrop, &c.powerLoss, &c.lossRate})
            label(*name);
        mark(c.mark);
    }

    // "Result"
    for (const char* name : inputs::kTextInputs) p.add(name, ControlKind::TextField);
    for (const char* name : {"Position", "Temp", "PV_Power", "PV_Num", "Pv_Area", "DCMAX_Power",
                             "AVMAX_Power", "Power_Rate", "Inverter_rate", "Power_Year"})
        label(name);
    label(kDcAcDisplay);
    // The sky model's loss chain: its figures and the button to its diagram.
    Control& specific = *label(kSpecificYieldCaption);
    // The unit is appended after translation, so only the words are translated and the unit reads
    // the same in every language.
    specific.text = tr("Specific yield") + " [kWh/kWp]";  // as the report writes it
    specific.visible = false;
    label(kSpecificYieldDisplay)->visible = false;
    label(kPerformanceRatioCaption, "Performance ratio")->visible = false;
    label(kPerformanceRatioDisplay)->visible = false;
    Control& losses = p.add(kLossesButton, ControlKind::Button, tr("Losses"));
    losses.visible = false;
    // Each string gets a parallel and a series text on the Result page. Both start hidden, with
    // their translated zero texts.
    for (const auto& s : stringControls()) {
        // shown once the string holds modules
        label(s.parallelText, "parallel 0 group")->visible = false;
        label(s.seriesText, "series 0 block")->visible = false;
    }
    Control& memo6 = p.add("Memo6", ControlKind::Memo);
    memo6.readOnly = true;

    // Right-hand panel: "System List" and "Help Info".
    label("Label55", "Location");
    // their start texts come from the location page, as after New Design
    for (const char* name : {"Label56", "Label64", "Label58", "Label57"}) label(name);
    label("Label63");  // the site model in use
    label("Label59", "PV-Module");
    label("Label60", "String A;");
    label("Label61", "String B;");
    label("Label62", "String C;");
    label("Label65", "Inverter");
    label("Label66", "moudle type;");
    label("Label67", "Max. PV-generator power ;");
    label("Label68", "Max.AC power;");
    label("Label69", "Euro efficiency ;");
    label("Label70", "Max. efficiency ;");
    label("Label71", "Grid voltage;");
    label("Label72", "Grid frequency ;");
    label(kDcAcSystemLine, "DC/AC ratio;");
    label("Label48", "Protection Type;");
    Control& memo1 = p.add("Memo1", ControlKind::Memo);
    memo1.readOnly = true;

    // Menu bar: the items by their designed captions.
    auto item = [&](const std::string& menu, const std::string& caption) {
        p.addMenuItem(menu, caption, tr(caption));
    };
    item("File", "New Design");
    item("File", "Cancel");
    // "Database Update" is added under an empty menu name. The next two items then name it as
    // their menu.
    item("", "Database Update");
    item("Database Update", "New Inverter");
    item("Database Update", "New Solar Panel");
    item("Language", "Chinese");
    item("Language", "English");
    // A menu "Options" with a submenu "Site model".
    item("Options/Site model", "Classic");
    item("Options/Site model", "Sky model");
    item("Options", kLossesCommand);  // the sky model's losses dialog
    item("Print", "Print");
    item("Information", "User Guide");
    item("Information", "Information");
}

// The plane item texts are translated once and copied into each plane's choice list. Every control
// added here starts hidden, because it belongs to the sky model. items[0] requires kPlaneItems to
// be non-empty.
void DesignWorkflow::declarePlanes() {
    std::vector<std::string> items;
    for (const char* item : kPlaneItems) items.push_back(tr(item));
    for (const PlaneControls& c : planeControls()) {
        Control& choice = page_.add(c.choice, ControlKind::List);
        choice.items = items;
        choice.itemIndex = 0;
        choice.text = items[0];
        choice.readOnly = true;  // a fixed list
        choice.visible = false;  // the sky model's
        // Tilt and azimuth are declared alike. Each takes its name from the plane's controls and
        // its range and start text from its input row.
        for (const auto& [name, row] :
             {std::pair{c.tilt, inputs::PlaneTilt}, std::pair{c.azimuth, inputs::PlaneAzimuth}}) {
            Control& input = page_.add(name, ControlKind::NumberInput, startText(row));
            input.minimum = row.minimum;
            input.maximum = row.maximum;
            input.visible = false;  // on an own plane
        }
    }
    // The caption above the plane inputs is shared by all planes, so it is added once, after the
    // loop.
    page_.add(kPlaneCaption, ControlKind::Label, tr("Plane, tilt, azimuth")).visible = false;
    // The Result page's table and chart of the planes, shown in the sky model.
    page_.add(kPlanesBox, ControlKind::GroupBox, tr(kPlanesBoxCaption)).visible = false;
    page_.add(kPlanesButton, ControlKind::Button, tr(kPlanesBoxCaption)).visible = false;
    // A second pass over the planes adds the Result page's table row for each one (string, tilt,
    // azimuth, irradiation and share) and its chart series, all hidden.
    for (const PlaneControls& c : planeControls()) {
        for (const std::string* name :
             {&c.rowString, &c.rowTilt, &c.rowAzimuth, &c.rowIrradiation, &c.rowShare})
            page_.add(*name, ControlKind::Label).visible = false;
        page_.add(c.series, ControlKind::Chart).visible = false;
    }
}

}  // namespace juv
