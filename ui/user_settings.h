// Where the program keeps what a user chooses between runs: one configuration folder
// of the user (textfiles/setting_folders.h names it), never beside the executable.
#pragma once

#include <QString>

#include "textfiles/setting_folders.h"

namespace juv {

// The settings file in it, settings.ini: the site model, the report's choices.
QString userSettingsFile();

}  // namespace juv
