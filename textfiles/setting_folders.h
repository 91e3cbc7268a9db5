// Where the settings files are: the installation's beside the executable, and the user's
// own in the user's configuration folder. The user's folder is named here and nowhere
// else; every file the program keeps for a user (language, recent designs, settings)
// lives in it.
#pragma once

#include <QString>

namespace juv {

// The user's configuration folder of this program: "juv-design" in the system's folder
// for configuration files ($XDG_CONFIG_HOME, by default ~/.config). It may not exist yet.
QString userConfigFolder();

// The full path of the file `name` in the user's configuration folder.
QString userConfigFile(const QString& name);

// The settings file `name` that applies: the user's one when it exists, else the one in
// `programFolder` (the executable's folder), whether that exists or not.
QString userFirstSettingsFile(const QString& name, const QString& programFolder);

// Whether `file` can be replaced through a temporary file beside it: its folder can be
// written, and the file, if it exists, is a file that can be written.
bool canReplaceFile(const QString& file);

}  // namespace juv
