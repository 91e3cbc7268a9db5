/*
 * Turns two kinds of input into `CatalogueSettings`: the [Catalogue] section of an ini file, read
 * key by key with `readIniValue`, and a file path or postgresql URL given on a command line. The
 * ini reader starts from defaults and replaces each one only when its key is present and its value
 * in range. The URL reader refuses a query key outside service, passfile and
 * `kConnectionOptionKeys`, and any value `unsafeConnectionValue` rejects. The accepted options are
 * joined into `options`. `describe` gives a printable name for messages.
 */
#include "catalogue/catalogue_settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <iterator>

#include "textfiles/ini_file.h"
#include "textfiles/setting_folders.h"

namespace juv {

namespace {

const QString kSqlite = QStringLiteral("QSQLITE");
const QString kPostgres = QStringLiteral("QPSQL");

}  // namespace

QString CatalogueSettings::describe() const {
    if (!isPostgres()) return file;
    QUrl url;
    url.setScheme(QStringLiteral("postgresql"));
    url.setHost(host.isEmpty() ? QStringLiteral("localhost") : host);
    if (port > 0) url.setPort(port);
    url.setUserName(user);
    url.setPath(QLatin1Char('/') + database);
    QString text = url.toString();
    if (!service.isEmpty()) text += QStringLiteral(" (service ") + service + QLatin1Char(')');
    return text;
}

CatalogueSettings readCatalogueSettings(const QString& iniFile, const QString& baseFolder) {
    const QDir base(baseFolder);
    CatalogueSettings settings;
    // This default stays when File is missing or empty.
    settings.file = base.absoluteFilePath(QString::fromLatin1(kDefaultCatalogueFileName));

    // Values are taken as they stand: a path keeps its blanks, commas, semicolons and
    // backslashes ("C:\new\list.sqlite" holds no line feed).
    const QString section = QStringLiteral("Catalogue");
    const auto value = [&](const char* key) {
        return readIniValue(iniFile, section, QString::fromLatin1(key)).value_or(QString());
    };
    const QString file = value("File");
    // A relative File is resolved against `baseFolder`; `cleanPath` folds "." and ".." segments.
    if (!file.isEmpty()) settings.file = QDir::cleanPath(base.absoluteFilePath(file));
    // An unknown driver name is kept: opening it fails, as a wrong file would.
    const QString driver = value("Driver");
    // Upper-cased, so "qpsql" still passes `isPostgres`.
    if (!driver.isEmpty()) settings.driver = driver.toUpper();
    settings.host = value("Host");
    bool portOk = false;
    const int port = value("Port").toInt(&portOk);
    // Only a whole number from 1 to 65535 is taken; "70000" or "abc" leave port 0, the libpq
    // choice.
    if (portOk && port > 0 && port < 65536) settings.port = port;
    settings.database = value("Database");
    settings.user = value("User");
    settings.password = value("Password");
    settings.service = value("Service");
    const QString passFile = value("PassFile");
    // Resolved against `baseFolder` like File.
    if (!passFile.isEmpty()) settings.passFile = QDir::cleanPath(base.absoluteFilePath(passFile));
    bool timeoutOk = false;
    const int timeout = value("StatementTimeout").toInt(&timeoutOk);
    // No limit at all is not offered: a locked table would freeze the window again.
    if (timeoutOk && timeout > 0 && timeout <= 24 * 3600) settings.statementTimeout = timeout;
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

// A ';' is reported before a null character when a value holds both.
QString unsafeConnectionValue(const QString& key, const QString& value) {
    if (value.contains(QLatin1Char(';')))
        return QStringLiteral(
                   "the value of %1 holds a ';', which the PostgreSQL driver cannot "
                   "take")
            .arg(key);
    if (value.contains(QChar(0)))
        return QStringLiteral("the value of %1 holds a null character").arg(key);
    return {};
}

std::optional<CatalogueSettings> catalogueAt(const QString& fileOrUrl, QString* fault) {
    const auto refuse = [fault](const QString& why) {
        if (fault != nullptr) *fault = why;
        return std::nullopt;
    };
    CatalogueSettings settings;
    // Anything without one of the two schemes is taken as a path. It is never refused, even if no
    // file is there.
    if (!fileOrUrl.startsWith(QStringLiteral("postgresql://")) &&
        !fileOrUrl.startsWith(QStringLiteral("postgres://"))) {
        settings.driver = kSqlite;
        settings.file = QDir::cleanPath(QDir::current().absoluteFilePath(fileOrUrl));
        return settings;
    }
    // `StrictMode` makes a malformed URL invalid instead of silently repaired.
    const QUrl url(fileOrUrl, QUrl::StrictMode);
    if (!url.isValid()) return refuse(QStringLiteral("not a catalogue URL"));
    settings.driver = kPostgres;
    settings.host = url.host();
    // 0 when the URL names no port, which leaves the choice to libpq as in the ini.
    settings.port = url.port(0);
    settings.user = url.userName();
    settings.password = url.password();
    // Drops the leading '/': path "/juv" gives database "juv".
    settings.database = url.path().mid(1);
    QStringList options;
    // Items are fully decoded before the check, so an escaped ";" is already a ';' when
    // `unsafeConnectionValue` sees it.
    for (const auto& item : QUrlQuery(url).queryItems(QUrl::FullyDecoded)) {
        // Named copies: a lambda below captures the key, which a structured binding
        // cannot be for every compiler the fuzz build uses.
        const QString& key = item.first;
        const QString& value = item.second;
        if (const QString unsafe = unsafeConnectionValue(key, value); !unsafe.isEmpty())
            return refuse(unsafe);
        if (key == QStringLiteral("service")) {
            settings.service = value;
        } else if (key == QStringLiteral("passfile")) {
            settings.passFile = value;
        } else if (std::find_if(std::begin(kConnectionOptionKeys), std::end(kConnectionOptionKeys),
                                [&key](const char* known) {
                                    return key == QLatin1String(known);
                                }) != std::end(kConnectionOptionKeys)) {
            // Kept in query order, for example "sslmode=require".
            options << key + QLatin1Char('=') + value;
        } else {
            return refuse(QStringLiteral("the URL's query key %1 is not a connection option "
                                         "this program passes on")
                              .arg(key));
        }
    }
    // "?sslmode=require&connect_timeout=5" gives "sslmode=require;connect_timeout=5"; no value can
    // hold a ';' by now.
    settings.options = options.join(QLatin1Char(';'));
    return settings;
}

}  // namespace juv
