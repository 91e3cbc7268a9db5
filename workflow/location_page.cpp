// "ProjectInfo": country, city, design temperatures, tilt and azimuth.
#include <set>

#include "engine/coordinates.h"
#include "engine/number_format.h"
#include "engine/number_parse.h"
#include "engine/site_model.h"
#include "workflow/location_page.h"

#include "workflow/strings_page.h"

namespace juv {

// Each lambda captures `this`, so every change of the named control calls back into this page's
// handler.
LocationPage::LocationPage(DesignWorkflow& workflow) : WorkflowPage(workflow) {
    page_.onChange("ComboBox1", [this] { ComboBox1Change(); });
    page_.onChange("ComboBox2", [this] { ComboBox2Change(); });
    page_.onChange("SpinEdit1", [this] { SpinEdit1Change(); });
    page_.onChange("SpinEdit2", [this] { SpinEdit2Change(); });
    page_.onChange("SpinEdit3", [this] { SpinEdit3Change(); });
    page_.onChange("SpinEdit4", [this] { SpinEdit4Change(); });
    page_.onChange("SpinEdit5", [this] { SpinEdit5Change(); });
}

// The prompt is stored as `countryShown_`, so picking the coordinates item afterwards puts the
// prompt back rather than an earlier country.
void LocationPage::showNoSite() {
    siteKept_ = false;
    page_.setText("ComboBox1", tr("Choose Country !"));
    countryShown_ = page_.text("ComboBox1");
    coordinateSite_.reset();
}

void LocationPage::ComboBox1Change() {
    const std::string country = page_.text("ComboBox1");
    // The coordinates item is not a country. The list goes back to what it showed before, and the
    // site, city list and flags stay untouched while the callback takes over.
    if (country == tr("Coordinates…")) {
        page_.setText("ComboBox1", countryShown_);
        if (w_.onCoordinates) w_.onCoordinates();
        return;
    }
    countryShown_ = country;
    // A new country drops both a kept site and a site by coordinates, so the handlers that follow
    // treat the site as a plain catalogue choice.
    siteKept_ = false;
    coordinateSite_.reset();
    page_.setText("ComboBox2", tr("Choose city!"));
    // The list is emptied before the lookup, so a failing catalogue leaves no cities from the
    // previous country.
    page_.setItems("ComboBox2", {});
    try {
        page_.setItems("ComboBox2", catalogue_.ListCities(country));
    } catch (const std::exception&) {
        catalogueFailed();
    }
    // The angle inputs stay read-only until a city is chosen; siteShown opens them again.
    page_.setReadOnly("SpinEdit4", true);
    page_.setReadOnly("SpinEdit5", true);
    chose_select();
}

void LocationPage::ComboBox2Change() {
    // The inverter list stays on the model in use: moving it without loading would
    // name a model whose data sheet and limits are not the ones the design uses.
    const std::string country = page_.text("ComboBox1");
    const std::string city = page_.text("ComboBox2");
    siteKept_ = false;

    // With country "Irland", these cities get the note naming the reference city in Memo2.
    static const std::set<std::string> irishReferenced{
        "London",    "Birmingham",  "Bristol",   "Manchester", "Newcastle", "Leeds",
        "Liverpool", "Nottingham ", "Sheffield", "Cambridge",  "Oxford"};
    // Decides whether siteShown leaves Memo2 visible. A note text from an earlier city may remain
    // in Memo2, but it is hidden unless set here.
    bool noteShown = false;
    const std::string note = tr("Surface Radiation every month of this city is the reference in");
    if (country == "Australien" && city == "Sydney") {
        page_.setText("Memo2", note + " " + "canberra.");
        noteShown = true;
    } else if (country == "Irland" && irishReferenced.count(city)) {
        page_.setText("Memo2", note + " " + "Dubin.");
        noteShown = true;
    }

    try {
        TSiteClimate& site = design_.Site;
        // LoadSite fills `design_.Site` in place. Names and figures are set only when it returns
        // true; on false or on a throw, siteShown still runs and the labels show the chosen names.
        if (catalogue_.LoadSite(country, city, site)) {
            site.country = country;
            site.city = city;
            siteLoaded();
        }
    } catch (const std::exception&) {
        catalogueFailed();
    }
    siteShown(country, city, noteShown);
}

// The site's figures and angles for the site just loaded into the design.
void LocationPage::siteLoaded() {
    TSiteClimate& site = design_.Site;
    // The whole site is recomputed here, including its optimal tilt. The tilt and azimuth displays
    // below read from that result.
    recomputeSite(site, siteModel());
    showSiteEnergy();
    // Both tilt displays take the optimal tilt; both azimuth displays take the site's azimuth.
    const std::string azimuth = std::to_string(site.azimuth);
    page_.setText("qing_jiao", std::to_string(site.optimalTilt));
    page_.setText("pian_jiao", azimuth);
    page_.setText("SpinEdit4", std::to_string(site.optimalTilt));
    page_.setText("SpinEdit5", azimuth);
    // Keeps "Temp" in step with the project temperature, as SpinEdit3Change does.
    page_.setText("Temp", page_.text("SpinEdit3"));
}

// After a city is chosen, whether or not it loaded.
void LocationPage::siteShown(const std::string& country, const std::string& city, bool noteShown) {
    page_.setVisible("Memo2", noteShown);
    page_.setReadOnly("SpinEdit4", false);
    page_.setReadOnly("SpinEdit5", false);
    chose_select();
    // The strings page recomputes its energy sums whether or not a site was loaded.
    w_.strings().energy_sum_page3_page4();
    page_.setText("Position", city + ";" + country);
    page_.setText("Label56", tr("Country:") + country);
    page_.setText("Label64", tr("City:") + city);
    // The angle labels read qing_jiao and pian_jiao. When loading failed, these still hold what
    // they showed before.
    page_.setText("Label57", tr("Tilt angle:") + page_.text("qing_jiao") + " " + tr("Degree"));
    page_.setText("Label58", tr("Azimuth:") + page_.text("pian_jiao") + " " + tr("Degree"));
}

// The names stand in the lists without being items; the site holds no climate data, so
// no energy is shown and none goes into the yield.
void LocationPage::keepSiteWithoutData(const std::string& country, const std::string& city,
                                       int tilt, int azimuth) {
    // Makes SpinEdit4Change and SpinEdit5Change keep the angles read-only and ignore edits.
    siteKept_ = true;
    page_.setText("ComboBox1", country);
    page_.setText("ComboBox2", city);
    // The site starts from default values, so no climate data from an earlier site remains beside
    // the new names.
    design_.Site = TSiteClimate{};
    design_.Site.country = country;
    design_.Site.city = city;
    design_.Site.tilt = tilt;
    design_.Site.azimuth = azimuth;
    page_.setText("SpinEdit4", std::to_string(tilt));
    page_.setText("SpinEdit5", std::to_string(azimuth));
    page_.setReadOnly("SpinEdit4", true);
    page_.setReadOnly("SpinEdit5", true);
    // The angle displays read 0, while the labels below state the design's own tilt and azimuth.
    page_.setText("qing_jiao", "0");
    page_.setText("pian_jiao", "0");
    page_.setText("Energy", "");
    page_.setBars("Chart1", {}, {});
    page_.setVisible("Memo2", false);
    page_.setText("Position", city + ";" + country);
    page_.setText("Label56", tr("Country:") + country);
    page_.setText("Label64", tr("City:") + city);
    page_.setText("Label57", tr("Tilt angle:") + std::to_string(tilt) + " " + tr("Degree"));
    page_.setText("Label58", tr("Azimuth:") + std::to_string(azimuth) + " " + tr("Degree"));
    w_.strings().energy_sum_page3_page4();
}

bool LocationPage::chooseCoordinates(double latitude, double longitude, int height,
                                     const std::string& name) {
    // Stays empty when the point is out of range, when locating or loading the cell throws, or
    // when the catalogue returns no cell. All three cases report the failure and leave the design
    // as it was.
    std::optional<std::array<double, 12>> months;
    if (coordinatesInRange(latitude, longitude)) {
        try {
            const GridCorner cell = gridCellOf(latitude, longitude);
            months = catalogue_.LoadGridCell(cell.lat, cell.lon);
        } catch (const std::exception&) {
            // a catalogue without the grid, or a cell that does not convert: no cell
        }
    }
    if (!months) {
        catalogueFailed();
        return false;
    }
    CoordinateSite site;
    site.latitude = latitude;
    site.longitude = longitude;
    site.height = height;
    // An empty name falls back to the coordinate text, the same text that becomes the country
    // below.
    site.name = name.empty() ? coordinatesName(latitude, longitude) : name;
    site.monthly = *months;
    useCoordinateSite(site);
    return true;
}

void LocationPage::useCoordinateSite(const CoordinateSite& given) {
    const CoordinateSite site = given;  // `given` may be the one in use
    const std::string where = coordinatesName(site.latitude, site.longitude);
    siteKept_ = false;
    coordinateSite_ = site;
    // The coordinate text stands in the country list. Storing it lets the coordinates item restore
    // it if picked again.
    countryShown_ = where;
    page_.setText("ComboBox1", where);
    // A site by coordinates has no city list; its name stands alone as the list's text.
    page_.setItems("ComboBox2", {});
    page_.setText("ComboBox2", site.name);
    TSiteClimate& climate = design_.Site;
    climate.country = where;
    climate.city = site.name;
    climate.height = site.height;
    climate.latitude = site.latitude;
    climate.monthly = site.monthly;
    climate.ownTemperatures.reset();  // a grid cell holds no temperatures
    // The energies are recomputed from the monthly irradiation just copied in. No reference note
    // is shown for a grid cell.
    siteLoaded();
    siteShown(where, site.name, false);
}

std::string LocationPage::nearestSiteText(double latitude, double longitude) {
    // An out-of-range point returns the empty text without querying the catalogue.
    if (!coordinatesInRange(latitude, longitude)) return {};
    try {
        const std::optional<NearbySite> near = catalogue_.NearestSite(latitude, longitude);
        if (!near) return {};
        return tr("Nearest city:") + " " + near->city + ", " + near->country + ", " +
               formatSignificant(near->distanceKm, 2) + " km";
    } catch (const std::exception&) {
        return {};  // the dialog does without
    }
}

void LocationPage::showLocationBlockStart() {
    page_.setText("Label56", tr("Choose Country !"));
    page_.setText("Label64", tr("Choose City!"));
    page_.setText("Label58", tr("Azimuth:"));
    page_.setText("Label57", tr("Tilt angle;"));
}

// The site's energies just computed: the energy text and the chart.
void LocationPage::showSiteEnergy() {
    const TSiteClimate& site = design_.Site;
    page_.setText("Energy", formatFixed(site.yearEnergy, 2));
    std::vector<std::string> labels;
    std::vector<double> values;
    // Bars are labelled "1" to "12", taking monthEnergy indexes 0 to 11 in order.
    for (int m = 0; m < 12; ++m) {
        labels.push_back(std::to_string(m + 1));
        values.push_back(site.monthEnergy[static_cast<size_t>(m)]);
    }
    page_.setBars("Chart1", std::move(labels), std::move(values));
}

namespace {
// A design temperature follows its input; a half-typed text leaves it as it was.
void followInput(const std::string& text, int& temperature) {
    int value = 0;
    if (parseInteger(text, value)) temperature = value;
}
}  // namespace

void LocationPage::SpinEdit1Change() {
    // The maximum and minimum temperatures affect the string checks, so the rows are rechecked;
    // the project temperature only mirrors into "Temp".
    followInput(page_.text("SpinEdit1"), design_.MaxPvTemp);
    w_.strings().recheckDesignTemperatureRows();
}

void LocationPage::SpinEdit2Change() {
    followInput(page_.text("SpinEdit2"), design_.MinPvTemp);
    w_.strings().recheckDesignTemperatureRows();
}

void LocationPage::SpinEdit3Change() {
    followInput(page_.text("SpinEdit3"), design_.ProjectTemp);
    page_.setText("Temp", page_.text("SpinEdit3"));
}

namespace {
bool cityChosenText(const std::string& city, const std::string& prompt) {
    // An empty text, or the prompt itself, counts as no city chosen.
    return !city.empty() && city != prompt;
}
}  // namespace

void LocationPage::SpinEdit4Change() {
    if (siteKept_) {  // nothing to compute with: the angle stays as the design holds it
        page_.setReadOnly("SpinEdit4", true);
        return;
    }
    // With no city there is nothing to compute, so the input is locked and shows 0.
    if (!cityChosenText(page_.text("ComboBox2"), tr("Choose city!"))) {
        page_.setReadOnly("SpinEdit4", true);
        page_.setText("SpinEdit4", "0");
        return;
    }
    page_.setReadOnly("SpinEdit4", false);
    const std::string text = page_.text("SpinEdit4");
    // An emptied field, for example while retyping, changes nothing.
    if (text.empty()) return;
    int tilt = 0;
    if (!parseInteger(text, tilt)) return;  // half-typed text: ignored silently
    design_.Site.tilt = tilt;
    // Only the energies are recomputed for the new tilt; the optimal tilt shown in qing_jiao stays
    // as siteLoaded left it.
    recomputeEnergy(design_.Site, siteModel());
    showSiteEnergy();
    w_.strings().energy_sum_page3_page4();
    page_.setText("Label57", tr("Tilt angle:") + page_.text("SpinEdit4") + " " + tr("Degree"));
}

void LocationPage::SpinEdit5Change() {
    if (siteKept_) {  // nothing to compute with: the angle stays as the design holds it
        page_.setReadOnly("SpinEdit5", true);
        return;
    }
    // Mirrors SpinEdit4Change for the azimuth: it is locked without a city, and half-typed text is
    // ignored.
    if (!cityChosenText(page_.text("ComboBox2"), tr("Choose city!"))) {
        page_.setReadOnly("SpinEdit5", true);
        page_.setText("SpinEdit5", "0");
        return;
    }
    page_.setReadOnly("SpinEdit5", false);
    const std::string text = page_.text("SpinEdit5");
    if (text.empty()) return;
    int azimuth = 0;
    if (!parseInteger(text, azimuth)) return;
    design_.Site.azimuth = azimuth;
    // Only the energies follow the new azimuth. pian_jiao keeps the value siteLoaded wrote.
    recomputeEnergy(design_.Site, siteModel());
    showSiteEnergy();
    w_.strings().energy_sum_page3_page4();
    page_.setText("Label58", tr("Azimuth:") + page_.text("SpinEdit5") + " " + tr("Degree"));
}

}  // namespace juv
