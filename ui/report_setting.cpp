#include "ui/report_setting.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include "ui/user_settings.h"

namespace juv {

namespace {
const char* const kKey = "Report/PrintDesignDetails";
}

UserDetailsPrintSetting::UserDetailsPrintSetting() : file_(userSettingsFile()) {}

UserDetailsPrintSetting::UserDetailsPrintSetting(const QString& file) : file_(file) {}

bool UserDetailsPrintSetting::load() const {
    if (!QFileInfo(file_).isFile()) return true;  // absent, or a pipe that never ends
    const QSettings settings(file_, QSettings::IniFormat);
    // anything but a stored "false" prints them, as the first run does
    return settings.value(kKey).toString() != QStringLiteral("false");
}

// QSettings writes the whole file anew through a temporary file beside it and a rename,
// and keeps every other key of the file.
bool UserDetailsPrintSetting::store(bool on) {
    if (!QDir().mkpath(QFileInfo(file_).absolutePath())) return false;
    if (QFileInfo::exists(file_) && !QFileInfo(file_).isFile()) return false;  // cannot merge
    QSettings settings(file_, QSettings::IniFormat);
    settings.setValue(kKey, on ? QStringLiteral("true") : QStringLiteral("false"));
    settings.sync();
    return settings.status() == QSettings::NoError;
}

}  // namespace juv
