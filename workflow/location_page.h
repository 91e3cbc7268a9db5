// "ProjectInfo": country, city or a site by coordinates, design temperatures, tilt and
// azimuth, and the site's energy.
#pragma once

#include <optional>
#include <string>

#include "workflow/workflow_page.h"

namespace juv {

class LocationPage : public WorkflowPage {
public:
    // Wires the page's inputs to their handlers.
    explicit LocationPage(DesignWorkflow& workflow);

    void ComboBox1Change();
    void ComboBox2Change();
    void SpinEdit1Change();
    void SpinEdit2Change();
    void SpinEdit3Change();
    void SpinEdit4Change();
    void SpinEdit5Change();

    // The site at the point, with the irradiation of the grid cell that holds it, named
    // `name` or else "lat, lon". When the catalogue has no such cell: "Database review
    // error", false, and nothing changes.
    bool chooseCoordinates(double latitude, double longitude, int height, const std::string& name);
    // A site by coordinates with its irradiation as given (a design file's).
    void useCoordinateSite(const CoordinateSite& site);
    // The site by coordinates in use; none while a catalogue city (or nothing) is chosen.
    const std::optional<CoordinateSite>& coordinateSite() const { return coordinateSite_; }
    // "Nearest city: Munich, Germany, 57 km"; empty when the catalogue knows no position.
    std::string nearestSiteText(double latitude, double longitude);

    // The country and city by name (the lists show them), with the design's tilt and
    // azimuth read-only and no climate data.
    void keepSiteWithoutData(const std::string& country, const std::string& city, int tilt,
                             int azimuth);
    bool siteKept() const { return siteKept_; }

    // The country list back at its prompt, with no site chosen.
    void showNoSite();
    // The location block of the "System List" before a site is chosen.
    void showLocationBlockStart();
    // The site's energies just computed: the energy text and the chart.
    void showSiteEnergy();

private:
    void siteLoaded();
    void siteShown(const std::string& country, const std::string& city, bool noteShown);

    bool siteKept_ = false;
    std::optional<CoordinateSite> coordinateSite_;
    std::string countryShown_;  // what the country list shows, for the coordinates item
};

}  // namespace juv
