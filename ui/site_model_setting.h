// The choice of site model, kept between runs in a settings file of the user (the
// system's configuration folder for this program, never beside the executable).
#pragma once

#include <QString>

#include "engine/site_model_choice.h"

namespace juv {

class UserSiteModelSetting : public SiteModelSetting {
public:
    // The settings file of the user: <configuration folder>/settings.ini.
    UserSiteModelSetting();
    // Another file, for tests.
    explicit UserSiteModelSetting(const QString& file);

    SiteModelKind load() const override;
    bool store(SiteModelKind kind) override;

    const QString& file() const { return file_; }

private:
    QString file_;
};

}  // namespace juv
