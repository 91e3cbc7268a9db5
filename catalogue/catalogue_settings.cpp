#include "catalogue/catalogue_settings.h"

#include <QCoreApplication>
#include <QDir>

#include "textfiles/ini_file.h"
#include "textfiles/setting_folders.h"

namespace juv {

namespace {

// The password of the delivered catalogue.
constexpr const char* kDefaultCataloguePassword = "73815947";

}  // namespace

CatalogueSettings readCatalogueSettings(const QString& iniFile, const QString& baseFolder) {
    const QDir base(baseFolder);
    CatalogueSettings settings{
        base.absoluteFilePath(QString::fromLatin1(kDefaultCatalogueFileName)),
        QString::fromLatin1(kDefaultCataloguePassword)};

    // Values are taken as they stand: a path keeps its blanks, commas, semicolons and
    // backslashes ("C:\new\list.sqlite" holds no line feed).
    const QString section = QStringLiteral("Catalogue");
    const QString file = readIniValue(iniFile, section, QStringLiteral("File")).value_or(QString());
    if (!file.isEmpty()) settings.file = QDir::cleanPath(base.absoluteFilePath(file));
    if (const auto password = readIniValue(iniFile, section, QStringLiteral("Password"))) {
        settings.password = *password;
    }
    return settings;
}

CatalogueSettings installedCatalogueSettings() {
    const QDir folder(QCoreApplication::applicationDirPath());
    // A user of a program installed for everybody may keep an own juv.ini.
    return readCatalogueSettings(
        userFirstSettingsFile(QString::fromLatin1(kCatalogueSettingsFileName),
                              folder.absolutePath()),
        folder.absolutePath());
}

}  // namespace juv
