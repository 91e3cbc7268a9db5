#include "ui/user_settings.h"

#include <QDir>
#include <QStandardPaths>

namespace juv {

QString userConfigFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

QString userSettingsFile() {
    return QDir(userConfigFolder()).filePath(QStringLiteral("settings.ini"));
}

}  // namespace juv
