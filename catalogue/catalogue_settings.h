// Where this installation keeps its catalogue: an SQLite file, or a PostgreSQL database
// that a design office shares.
#pragma once

#include <QString>

#include <optional>

namespace juv {

// The catalogue settings live in the file "juv.ini" beside the executable:
//
//   [Catalogue]
//   Driver=QSQLITE            ; or QPSQL
//   File=catalogue.sqlite     ; QSQLITE
//   Host=db.office.lan        ; QPSQL, each key optional (libpq's defaults then apply)
//   Port=5432
//   Database=juv
//   User=designer
//   Password=...              ; plain text: better Service or PassFile
//   Service=juv               ; a service of pg_service.conf
//   PassFile=/home/x/.pgpass  ; a password file in the libpq format
//
// A missing file or key keeps the default: the bundled "catalogue.sqlite" beside the
// executable. No key has a secret default.
struct CatalogueSettings {
    QString driver = QStringLiteral("QSQLITE");
    QString file;  // QSQLITE: absolute path of the catalogue file
    // QPSQL: empty texts and port 0 leave the choice to libpq (environment, service file).
    QString host;
    int port = 0;
    QString database;
    QString user;
    QString password;  // never shown, never written anywhere
    QString service;
    QString passFile;
    // Further libpq connection options, "key=value" separated by ';' (from a URL's query).
    QString options;

    bool isPostgres() const { return driver == QStringLiteral("QPSQL"); }
    // For messages: the file, or "postgresql://user@host:port/database" without password.
    QString describe() const;
};

inline constexpr const char* kCatalogueSettingsFileName = "juv.ini";
inline constexpr const char* kDefaultCatalogueFileName = "catalogue.sqlite";

// Reads the [Catalogue] section of `iniFile`; a relative File is taken from `baseFolder`.
CatalogueSettings readCatalogueSettings(const QString& iniFile, const QString& baseFolder);

// The settings of this installation: juv.ini in the user's configuration folder when the
// user has one, else juv.ini in the executable's folder. A relative File is taken from the
// executable's folder in both. Needs the application object, which knows that folder.
CatalogueSettings installedCatalogueSettings();

// A catalogue named on a command line: "postgresql://[user[:password]@][host][:port]/db
// [?service=x&passfile=y&other=libpq-option]" (also "postgres://"), or else a file path
// (relative to the current folder). Nothing for a URL that does not parse.
std::optional<CatalogueSettings> catalogueAt(const QString& fileOrUrl);

}  // namespace juv
