/*
 * The settings path: settings.ini inside the user's configuration folder.
 */
#include "ui/user_settings.h"

namespace juv {

QString userSettingsFile() { return userConfigFile(QStringLiteral("settings.ini")); }

}  // namespace juv
