#include "catalogue/catalogue_settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QStringList>
#include <QVariant>

namespace juv {

namespace {

// The password of the delivered catalogue.
constexpr const char* kDefaultCataloguePassword = "73815947";

// QSettings reads an unquoted value with commas as a list; a path or a password may
// well hold a comma, so the parts are joined back.
QString wholeValue(const QVariant& value) {
    if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(u',');
    return value.toString();
}

}  // namespace

CatalogueSettings readCatalogueSettings(const QString& iniFile, const QString& baseFolder) {
    const QDir base(baseFolder);
    CatalogueSettings settings{
        base.absoluteFilePath(QString::fromLatin1(kDefaultCatalogueFileName)),
        QString::fromLatin1(kDefaultCataloguePassword)};

    QSettings ini(iniFile, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Catalogue"));
    const QString file = wholeValue(ini.value(QStringLiteral("File"))).trimmed();
    if (!file.isEmpty()) settings.file = QDir::cleanPath(base.absoluteFilePath(file));
    if (ini.contains(QStringLiteral("Password"))) {
        settings.password = wholeValue(ini.value(QStringLiteral("Password")));
    }
    ini.endGroup();
    return settings;
}

CatalogueSettings installedCatalogueSettings() {
    const QDir folder(QCoreApplication::applicationDirPath());
    return readCatalogueSettings(
        folder.absoluteFilePath(QString::fromLatin1(kCatalogueSettingsFileName)),
        folder.absolutePath());
}

}  // namespace juv
