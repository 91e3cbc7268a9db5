/*
 * Sends each site computation to the sky model or the classic model by one test of the kind, and
 * maps the stored name of the choice to the kind and back. recomputeSite derives temperatures and
 * the optimal tilt first, copies that tilt into the site, sets the model's start azimuth, and only
 * then derives the energies, which read both.
 */
#include "engine/site_model_choice.h"

#include "engine/design_table.h"
#include "engine/sky_model.h"

namespace juv {

std::string siteModelName(SiteModelKind kind) {
    return kind == SiteModelKind::Sky ? "sky" : "classic";
}

SiteModelKind siteModelFromName(const std::string& name) {
    // Any name but exactly "sky", misspelt or differently cased ones included, gives the classic
    // model.
    return name == "sky" ? SiteModelKind::Sky : SiteModelKind::Classic;
}

MonthValues siteTemperatures(const TSiteClimate& site, SiteModelKind kind) {
    return kind == SiteModelKind::Sky ? sky::monthTemperatures(site) : month_temp_cha(site);
}

int siteOptimalTilt(const TSiteClimate& site, SiteModelKind kind) {
    return kind == SiteModelKind::Sky ? sky::optimalTilt(site) : maxsun(site);
}

int siteStartAzimuth(const TSiteClimate& site, SiteModelKind kind) {
    return kind == SiteModelKind::Sky ? sky::equatorAzimuth(site.latitude) : 0;
}

MonthSolar siteMonthSolar(const TSiteClimate& site, SiteModelKind kind) {
    return kind == SiteModelKind::Sky ? sky::monthSolar(site) : month_solar(site);
}

void recomputeSite(TSiteClimate& site, SiteModelKind kind) {
    site.monthTemp = siteTemperatures(site, kind);
    site.optimalTilt = siteOptimalTilt(site, kind);
    site.tilt = site.optimalTilt;
    // Must come before recomputeEnergy: the energies use this azimuth, which in the sky model
    // faces the equator rather than 0.
    site.azimuth = siteStartAzimuth(site, kind);
    recomputeEnergy(site, kind);
}

void recomputeEnergy(TSiteClimate& site, SiteModelKind kind) {
    const MonthSolar solar = siteMonthSolar(site, kind);
    site.monthEnergy = solar.monthEnergy;
    site.yearEnergy = solar.yearEnergy;
}

// The classic range is the one the azimuth input always had.
int azimuthMinimum(SiteModelKind kind) {
    return kind == SiteModelKind::Sky ? inputs::kSkyAzimuthMinimum : inputs::Azimuth.minimum;
}
int azimuthMaximum(SiteModelKind kind) {
    return kind == SiteModelKind::Sky ? inputs::kSkyAzimuthMaximum : inputs::Azimuth.maximum;
}

}  // namespace juv
