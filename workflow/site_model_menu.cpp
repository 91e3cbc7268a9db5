// "Options" -> "Site model": the classic model or the sky model turns the chosen site
// into temperatures, optimal tilt and monthly energies.
#include <algorithm>

#include "engine/site_model_choice.h"
#include "workflow/design_workflow.h"
#include "workflow/location_page.h"
#include "workflow/strings_page.h"

namespace juv {

void DesignWorkflow::showSiteModel() {
    const bool sky = siteModel_ == SiteModelKind::Sky;
    page_.setMenuChecked("Classic", !sky);
    page_.setMenuChecked("Sky model", sky);
    const std::string text = tr(sky ? "Site model: sky model" : "Site model: classic");
    page_.setText("SiteModel", text);
    page_.setText("Label63", text);
    page_.setText("Chart1", text);
    page_.setRange("SpinEdit5", azimuthMinimum(siteModel_), azimuthMaximum(siteModel_));
    // The loss chain is the sky model's: its dialog, its figures and its caption.
    page_.setMenuEnabled(kLossesCommand, sky);
    for (const char* name : {kSpecificYieldCaption, kSpecificYieldDisplay, kPerformanceRatioCaption,
                             kPerformanceRatioDisplay, kLossesButton})
        page_.setVisible(name, sky);
    page_.setText(kEnergyCaption, tr(sky ? kSkyEnergyCaption : kClassicEnergyCaption));
    strings_->showPlaneInputs();
    // The System List names the own planes in the sky model only.
    for (auto s : {StrA, StrB, StrC})
        if (strings_->stringInUse(s))
            page_.setText(stringControls()[s].systemList,
                          strings_->stringModuleText(s, str(s).Module));
}

// The site's model-dependent values follow the new model; tilt and azimuth stay as the
// user set them, and the energies are recomputed as a tilt change recomputes them.
void DesignWorkflow::chooseSiteModel(SiteModelKind kind) {
    siteModelSetting_->store(kind);  // a choice that cannot be kept still holds for this run
    useSiteModelForDesign(kind);
}

void DesignWorkflow::useSiteModelForDesign(SiteModelKind kind) {
    siteModel_ = kind;
    showSiteModel();
    // Without a chosen city a tilt change does nothing either.
    const std::string city = page_.text("ComboBox2");
    if (city.empty() || city == tr("Choose city!")) return;
    TSiteClimate& site = design_.Site;
    if (siteKept()) {  // no climate data to recompute; the azimuth still fits the input
        const int kept =
            std::clamp(site.azimuth, azimuthMinimum(siteModel_), azimuthMaximum(siteModel_));
        site.azimuth = kept;
        page_.setText("SpinEdit5", std::to_string(kept));
        return;
    }
    site.monthTemp = siteTemperatures(site, siteModel_);
    site.optimalTilt = siteOptimalTilt(site, siteModel_);
    page_.setText("qing_jiao", std::to_string(site.optimalTilt));
    // An azimuth the classic input cannot show is brought into its range.
    const int azimuth =
        std::clamp(site.azimuth, azimuthMinimum(siteModel_), azimuthMaximum(siteModel_));
    if (azimuth != site.azimuth) page_.setText("SpinEdit5", std::to_string(azimuth));
    recomputeEnergy(site, siteModel_);
    location_->showSiteEnergy();
    strings_->energy_sum_page3_page4();
}

}  // namespace juv
