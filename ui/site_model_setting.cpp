#include "ui/site_model_setting.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include "ui/user_settings.h"

namespace juv {

namespace {
const char* const kKey = "SiteModel/Model";
}

UserSiteModelSetting::UserSiteModelSetting() : file_(userSettingsFile()) {}

UserSiteModelSetting::UserSiteModelSetting(const QString& file) : file_(file) {}

SiteModelKind UserSiteModelSetting::load() const {
    if (!QFileInfo(file_).isFile())
        return SiteModelKind::Classic;  // absent, or a pipe that never ends
    const QSettings settings(file_, QSettings::IniFormat);
    return siteModelFromName(settings.value(kKey).toString().toStdString());
}

// QSettings writes the whole file anew through a temporary file beside it and a rename,
// and keeps every other key of the file.
bool UserSiteModelSetting::store(SiteModelKind kind) {
    if (!QDir().mkpath(QFileInfo(file_).absolutePath())) return false;
    if (QFileInfo::exists(file_) && !QFileInfo(file_).isFile()) return false;  // cannot merge
    QSettings settings(file_, QSettings::IniFormat);
    settings.setValue(kKey, QString::fromStdString(siteModelName(kind)));
    settings.sync();
    return settings.status() == QSettings::NoError;
}

}  // namespace juv
