// Where this installation keeps its catalogue, and the catalogue password.
#pragma once

#include <QString>

namespace juv {

// The catalogue settings live in the file "juv.ini" beside the executable:
//
//   [Catalogue]
//   File=catalogue.sqlite
//   Password=...
//
// A missing file or key keeps the default: the bundled "catalogue.sqlite" beside the
// executable, and the password the catalogue is delivered with.
struct CatalogueSettings {
    QString file;      // absolute path of the catalogue file
    QString password;  // only for a store that takes one (SQLite takes none); never shown
};

inline constexpr const char* kCatalogueSettingsFileName = "juv.ini";
inline constexpr const char* kDefaultCatalogueFileName = "catalogue.sqlite";

// Reads the [Catalogue] section of `iniFile`; a relative File is taken from `baseFolder`.
CatalogueSettings readCatalogueSettings(const QString& iniFile, const QString& baseFolder);

// The settings of this installation: juv.ini in the user's configuration folder when the
// user has one, else juv.ini in the executable's folder. A relative File is taken from the
// executable's folder in both. Needs the application object, which knows that folder.
CatalogueSettings installedCatalogueSettings();

}  // namespace juv
