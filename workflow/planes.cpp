// The sky model's plane of each string on "Multi-String": the site's, or one of its own on a
// roof of several faces. The loss chain computes each string on its plane.
#include <algorithm>
#include <map>

#include "engine/number_format.h"
#include "engine/number_parse.h"
#include "workflow/result_page.h"
#include "workflow/strings_page.h"

namespace juv {

// "Own plane" starts at the site's tilt and azimuth.
void StringsPage::planeChosen(StringId s) {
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
void StringsPage::planeTyped(StringId s) {
    if (!planeReading_) return;
    readPlane(s);
    showPlaneInputs();
    if (stringInUse(s))
        page_.setText(stringControls()[s].systemList, stringModuleText(s, str(s).Module));
    w_.result().showYield();
}

void StringsPage::readPlane(StringId s) {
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

void StringsPage::showPlaneInputs() {
    const bool sky = siteModel() == SiteModelKind::Sky;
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
void StringsPage::resetPlanes() {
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

}  // namespace juv
