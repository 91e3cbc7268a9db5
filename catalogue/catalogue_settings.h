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
//   StatementTimeout=10       ; QPSQL: seconds a statement or a lock may take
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
    // Further libpq connection options, "key=value" separated by ';' (from a URL's query):
    // only the keys of kConnectionOptionKeys, and no value holds a ';'.
    QString options;
    // QPSQL: how long one statement may run, and wait for a lock, before it fails [s]. A
    // server that does not answer at all is given a little longer and then let go.
    int statementTimeout = 10;

    bool isPostgres() const { return driver == QStringLiteral("QPSQL"); }
    // For messages: the file, or "postgresql://user@host:port/database" without password.
    QString describe() const;
};

inline constexpr const char* kCatalogueSettingsFileName = "juv.ini";
inline constexpr int kDefaultStatementTimeout = 10;  // [s]

// The libpq connection options a URL's query may give. Host, port, database, user and
// password come from the URL's own parts, and no query may change them.
inline constexpr const char* kConnectionOptionKeys[] = {"application_name",
                                                        "channel_binding",
                                                        "client_encoding",
                                                        "connect_timeout",
                                                        "gssencmode",
                                                        "gsslib",
                                                        "keepalives",
                                                        "keepalives_count",
                                                        "keepalives_idle",
                                                        "keepalives_interval",
                                                        "krbsrvname",
                                                        "options",
                                                        "requirepeer",
                                                        "sslcert",
                                                        "sslcompression",
                                                        "sslcrl",
                                                        "sslcrldir",
                                                        "sslkey",
                                                        "sslmode",
                                                        "sslpassword",
                                                        "sslrootcert",
                                                        "sslsni",
                                                        "ssl_max_protocol_version",
                                                        "ssl_min_protocol_version",
                                                        "target_session_attrs",
                                                        "tcp_user_timeout"};

// Why `value` cannot go to the PostgreSQL driver as the value of `key`, or "" when it can.
// The driver reads ';' between options as a blank, so a value holding one would become
// two values or another option; nothing else needs refusing once the value is quoted.
QString unsafeConnectionValue(const QString& key, const QString& value);
inline constexpr const char* kDefaultCatalogueFileName = "catalogue.sqlite";

// Reads the [Catalogue] section of `iniFile`; a relative File is taken from `baseFolder`.
CatalogueSettings readCatalogueSettings(const QString& iniFile, const QString& baseFolder);

// The settings of this installation: juv.ini in the user's configuration folder when the
// user has one, else juv.ini in the executable's folder. A relative File is taken from the
// executable's folder in both. Needs the application object, which knows that folder.
CatalogueSettings installedCatalogueSettings();

// A catalogue named on a command line: "postgresql://[user[:password]@][host][:port]/db
// [?service=x&passfile=y&other=libpq-option]" (also "postgres://"), or else a file path
// (relative to the current folder). Nothing for a URL that does not parse, has a query key
// other than service, passfile and kConnectionOptionKeys, or a value that cannot be
// passed safely; `fault` then says which (never with the password).
std::optional<CatalogueSettings> catalogueAt(const QString& fileOrUrl, QString* fault = nullptr);

}  // namespace juv
