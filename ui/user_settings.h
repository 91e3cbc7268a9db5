// Where the program keeps what a user chooses between runs: one configuration folder
// of the user, never beside the executable.
#pragma once

#include <QString>

namespace juv {

// The user's configuration folder for this program (it may not exist yet).
QString userConfigFolder();

// The settings file in it, settings.ini: the site model, the report's choices.
QString userSettingsFile();

}  // namespace juv
