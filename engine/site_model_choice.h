// Which site model turns a catalogue site into monthly temperatures, an optimal tilt
// and monthly energies: the classic day-by-day model (site_model.h, the default) or
// the sky model (sky_model.h). The workflow asks these functions and never the two
// models directly, so the choice is made in one place.
#pragma once

#include <string>

#include "engine/design_state.h"
#include "engine/site_model.h"

namespace juv {

enum class SiteModelKind { Classic, Sky };

// "classic" or "sky", as the choice is stored and reported.
std::string siteModelName(SiteModelKind kind);
// The stored name back; anything unknown is the classic model.
SiteModelKind siteModelFromName(const std::string& name);

MonthValues siteTemperatures(const TSiteClimate& site, SiteModelKind kind);
int siteOptimalTilt(const TSiteClimate& site, SiteModelKind kind);
// Azimuth a city choice starts from: 0 in the classic model; facing the equator in the
// sky model.
int siteStartAzimuth(const TSiteClimate& site, SiteModelKind kind);
MonthSolar siteMonthSolar(const TSiteClimate& site, SiteModelKind kind);
// A site has just been stored: its temperatures and optimal tilt through the model,
// tilt set to the optimal tilt, azimuth to the model's start, then its energies.
void recomputeSite(TSiteClimate& site, SiteModelKind kind);
// Tilt or azimuth changed: the energies only.
void recomputeEnergy(TSiteClimate& site, SiteModelKind kind);
// Range of the azimuth input [deg].
int azimuthMinimum(SiteModelKind kind);
int azimuthMaximum(SiteModelKind kind);

// Where the user's choice is kept between runs. The window brings a file of the user;
// the replay tool and the tests keep it in memory.
class SiteModelSetting {
public:
    virtual ~SiteModelSetting() = default;
    virtual SiteModelKind load() const = 0;
    // False when the choice could not be kept (it still holds for this run).
    virtual bool store(SiteModelKind kind) = 0;
};

class SessionSiteModelSetting : public SiteModelSetting {
public:
    SiteModelKind load() const override { return kind_; }
    bool store(SiteModelKind kind) override {
        kind_ = kind;
        return true;
    }

private:
    SiteModelKind kind_ = SiteModelKind::Classic;
};

}  // namespace juv
