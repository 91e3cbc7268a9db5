// The sky model's plane of each string: the site's, or one of its own on a roof of several
// faces. The loss chain computes each string on its plane; the Result page shows the planes.
#include <algorithm>
#include <map>

#include "engine/number_format.h"
#include "engine/number_parse.h"
#include "workflow/design_workflow.h"

namespace juv {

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
        for (const auto& [name, row] :
             {std::pair{c.tilt, inputs::PlaneTilt}, std::pair{c.azimuth, inputs::PlaneAzimuth}}) {
            Control& input = page_.add(name, ControlKind::NumberInput, startText(row));
            input.minimum = row.minimum;
            input.maximum = row.maximum;
            input.visible = false;  // on an own plane
        }
    }
    page_.add(kPlaneCaption, ControlKind::Label, tr("Plane, tilt, azimuth")).visible = false;
    // The Result page's table and chart of the planes, shown in the sky model.
    page_.add(kPlanesBox, ControlKind::GroupBox, tr(kPlanesBoxCaption)).visible = false;
    page_.add(kPlanesButton, ControlKind::Button, tr(kPlanesBoxCaption)).visible = false;
    for (const PlaneControls& c : planeControls()) {
        for (const std::string* name :
             {&c.rowString, &c.rowTilt, &c.rowAzimuth, &c.rowIrradiation, &c.rowShare})
            page_.add(*name, ControlKind::Label).visible = false;
        page_.add(c.series, ControlKind::Chart).visible = false;
    }
}

void DesignWorkflow::connectPlanes() {
    for (auto s : {StrA, StrB, StrC}) {
        const PlaneControls& c = planeControls()[s];
        page_.onChange(c.choice, [this, s] { planeChosen(s); });
        page_.onChange(c.tilt, [this, s] { planeTyped(s); });
        page_.onChange(c.azimuth, [this, s] { planeTyped(s); });
    }
}

// "Own plane" starts at the site's tilt and azimuth.
void DesignWorkflow::planeChosen(StringId s) {
    const PlaneControls& c = planeControls()[s];
    if (page_.control(c.choice).itemIndex == 1 && !design_.Planes[s].own) {
        planeReading_ = false;  // one reading after both angles
        page_.setText(c.tilt, std::to_string(design_.Site.tilt));
        page_.setText(c.azimuth, std::to_string(design_.Site.azimuth));
        planeReading_ = true;
    }
    planeTyped(s);
}

// The string's plane as the page holds it; a half-typed angle, or one out of its range,
// leaves the angle as it was.
void DesignWorkflow::planeTyped(StringId s) {
    if (!planeReading_) return;
    readPlane(s);
    showPlaneInputs();
    if (stringInUse(s))
        page_.setText(stringControls()[s].systemList, stringModuleText(s, str(s).Module));
    showYield();
}

void DesignWorkflow::readPlane(StringId s) {
    const PlaneControls& c = planeControls()[s];
    TStringPlane& plane = design_.Planes[s];
    plane.own = page_.control(c.choice).itemIndex == 1;
    const auto angle = [&](const std::string& name, const InputRow& row, int& into) {
        int value = 0;
        if (parseInteger(page_.text(name), value) && value >= row.minimum && value <= row.maximum)
            into = value;
    };
    angle(c.tilt, inputs::PlaneTilt, plane.tilt);
    angle(c.azimuth, inputs::PlaneAzimuth, plane.azimuth);
}

void DesignWorkflow::showPlaneInputs() {
    const bool sky = siteModel_ == SiteModelKind::Sky;
    for (auto s : {StrA, StrB, StrC}) {
        readPlane(s);  // a choice made while hidden (a design file's) counts now
        const PlaneControls& c = planeControls()[s];
        page_.setVisible(c.choice, sky);
        page_.setVisible(c.tilt, sky && design_.Planes[s].own);
        page_.setVisible(c.azimuth, sky && design_.Planes[s].own);
    }
    page_.setVisible(kPlaneCaption, sky);
    page_.setVisible(kPlanesBox, sky);
    page_.setVisible(kPlanesButton, sky);
}

// Every string back on the site plane (New Design).
void DesignWorkflow::resetPlanes() {
    planeReading_ = false;
    for (const PlaneControls& c : planeControls()) {
        page_.setItemIndex(c.choice, 0);
        page_.setText(c.tilt, startText(inputs::PlaneTilt));
        page_.setText(c.azimuth, startText(inputs::PlaneAzimuth));
    }
    planeReading_ = true;
    design_.Planes = {};
    showPlaneInputs();
}

std::vector<StringPlaneFigures> DesignWorkflow::planeFigures() const {
    if (!chain_) return {};
    return stringPlaneFigures(design_, *chain_);
}

// The table of planes and their monthly chart, while the Result page states a yield.
void DesignWorkflow::showPlaneFigures(bool shown) {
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
