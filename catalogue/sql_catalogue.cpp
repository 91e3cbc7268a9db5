#include "catalogue/sql_catalogue.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QUrl>

#include <libpq-fe.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <stdexcept>
#include <stop_token>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "catalogue/catalogue_rows.h"
#include "catalogue/stored_text.h"
#include "engine/coordinates.h"
#include "textfiles/setting_folders.h"

namespace juv {

namespace {

using schema::Column;
using schema::Table;

// Every statement is built from the table declarations; values only ever arrive as
// bound parameters. On SQLite "= ? COLLATE BINARY" keeps the comparison exact even in a
// file whose columns were declared NOCASE, and still lets SQLite use a plain index on the
// column; PostgreSQL's text equality is exact as it stands.

using schema::Engine;

std::string name(const Table& table) { return std::string(table.name); }

// "a = ? AND b = ?" for the first `count` key columns.
std::string keyIs(const Table& table, std::size_t count, Engine engine) {
    std::string condition;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) condition += " AND ";
        condition.append(table.key[i])
            .append(engine == Engine::Sqlite ? " = ? COLLATE BINARY" : " = ?");
    }
    return condition;
}

std::string listOf(std::span<const Column* const> columns) {
    std::string list;
    for (const Column* column : columns) {
        if (!list.empty()) list += ", ";
        list += column->name;
    }
    return list;
}

std::vector<Column> columnsOf(const std::vector<ColumnValue>& row) {
    std::vector<Column> columns;
    for (const ColumnValue& value : row) columns.push_back(*value.column);
    return columns;
}

}  // namespace

struct SqlCatalogue::Statements {
    std::string listCountries, listCities, loadSite, listModuleMakers, listModuleTypes, loadModule,
        listModules, moduleExists, insertModule, loadInverter, inverterExists, insertInverter,
        storeInverterPicture, loadGridCell, listPositions, modulesProbe;
    // What loadSite selects: the columns readSite converts and the site temperatures held.
    std::vector<const Column*> siteColumns;
};

namespace {

// `rowIdentity` names what tells the rows of a table apart: "rowid" (SQLite), "row_id"
// (PostgreSQL), or the primary key of an SQLite table declared WITHOUT ROWID, whose rows
// come in the store order SQLite returns. `temperaturesHeld`: the site temperature
// columns the store holds.
// `makersIndexed`: an SQLite index in byte order leads with the modules' maker column.
SqlCatalogue::Statements buildStatements(
    Engine engine, const std::function<std::string(const Table&)>& rowIdentity,
    std::span<const Column* const> temperaturesHeld, bool makersIndexed) {
    const Table& sites = schema::kSites;
    const Table& modules = schema::kModules;
    const Table& inverters = schema::kInverters;
    // The column that orders rows as they were added; none in a table without rowid.
    const auto storeColumn = [&](const Table& table) {
        const std::string row = rowIdentity(table);
        return row == "rowid" || row == schema::kRowIdColumn ? row : std::string();
    };
    const auto storeOrderOf = [&](const Table& table) {
        const std::string column = storeColumn(table);
        return column.empty() ? column : " ORDER BY " + column;
    };
    // Binary order: SQLite's BINARY, PostgreSQL's "C" (bytes of the UTF-8 text).
    const std::string binary = engine == Engine::Sqlite ? " COLLATE BINARY" : " COLLATE \"C\"";
    // Each name once: the distinct values in binary order too, so that names a column
    // declared NOCASE holds in two spellings stay two.
    const auto ascending = [&](const Table& table) {
        const std::string column(table.key[0]);
        return "SELECT DISTINCT " + column + binary + " FROM " + name(table) + " ORDER BY 1";
    };
    const auto second = [&](const Table& table) {
        return "SELECT " + std::string(table.key[1]) + " FROM " + name(table) + " WHERE " +
               keyIs(table, 1, engine) + storeOrderOf(table);
    };
    const auto exists = [&](const Table& table) {
        return "SELECT 1 FROM " + name(table) + " WHERE " + keyIs(table, table.key.size(), engine) +
               " LIMIT 1";
    };
    const auto load = [&](const Table& table, std::span<const Column* const> columns) {
        return "SELECT " + listOf(columns) + " FROM " + name(table) + " WHERE " +
               keyIs(table, table.key.size(), engine) + storeOrderOf(table);
    };
    SqlCatalogue::Statements s;
    s.listCountries = ascending(sites);
    s.listCities = second(sites);
    s.siteColumns.assign(siteReadColumns().begin(), siteReadColumns().end());
    s.siteColumns.insert(s.siteColumns.end(), temperaturesHeld.begin(), temperaturesHeld.end());
    s.loadSite = load(sites, s.siteColumns) + " LIMIT 1";
    s.loadGridCell = "SELECT " + listOf(gridReadColumns()) + " FROM " + name(schema::kGrid) +
                     " WHERE " + keyIs(schema::kGrid, 2, engine) + " LIMIT 1";
    s.listPositions = "SELECT " + schema::columnList(schema::kPositions.columns) + " FROM " +
                      name(schema::kPositions);
    s.listModuleMakers = ascending(modules);
    if (makersIndexed) {
        // A maker has many rows, and the list grows with the modules: the index is asked
        // for each next maker (one seek each) rather than read to its end. A maker that is
        // null, which min() passes over, comes first as it would in the distinct list.
        const std::string maker = std::string(modules.key[0]) + binary;
        const std::string table = name(modules);
        s.listModuleMakers = "WITH RECURSIVE next(name) AS (SELECT min(" + maker + ") FROM " +
                             table + " UNION ALL SELECT (SELECT min(" + maker + ") FROM " + table +
                             " WHERE " + maker +
                             " > next.name) FROM next WHERE next.name IS NOT NULL) "
                             "SELECT NULL WHERE EXISTS (SELECT 1 FROM " +
                             table + " WHERE " + std::string(modules.key[0]) +
                             " IS NULL) UNION ALL SELECT name FROM next WHERE name IS NOT NULL";
    }
    s.listModuleTypes = second(modules);
    s.loadModule = load(modules, moduleReadColumns());
    // Makers ascending, rows in store order within a maker: the last row of a type wins, as
    // in loadModule.
    const std::string moduleOrder = storeColumn(modules);
    s.listModules = "SELECT " + listOf(moduleReadColumns()) + " FROM " + name(modules) +
                    " ORDER BY " + std::string(modules.key[0]) + binary +
                    (moduleOrder.empty() ? moduleOrder : ", " + moduleOrder);
    s.moduleExists = exists(modules);
    // PostgreSQL has no counter of changes a connection could ask: the rows, the newest
    // row and the newest transaction that wrote one (an update gives a row a new xmin).
    if (engine == Engine::Postgres) {
        s.modulesProbe = "SELECT count(*), coalesce(max(" + std::string(schema::kRowIdColumn) +
                         "), 0), coalesce(max(xmin::text::bigint), 0) FROM " + name(modules);
    }
    s.insertModule = schema::insertStatement(modules, columnsOf(moduleRow(TModuleData{})));
    s.loadInverter = load(inverters, inverterReadColumns()) + " LIMIT 1";
    s.inverterExists = exists(inverters);
    s.insertInverter = schema::insertStatement(inverters, columnsOf(inverterRow(TInverterData{})));
    // Only the first row of the model, as a reader of the model would find it.
    const std::string row = rowIdentity(inverters);
    s.storeInverterPicture = "UPDATE " + name(inverters) + " SET pic = ? WHERE (" + row +
                             ") = (SELECT " + row + " FROM " + name(inverters) + " WHERE " +
                             keyIs(inverters, 1, engine) + storeOrderOf(inverters) + " LIMIT 1)";
    return s;
}

QString nextConnectionName() {
    static std::atomic<unsigned> counter{0};
    return QStringLiteral("juv-catalogue-%1").arg(counter.fetch_add(1));
}

QVariant bound(const std::string& text) { return QString::fromStdString(text); }

// How long a statement waits for a file that another program holds, and how long after
// one found it held reads fail at once: a start-up over a held catalogue waits once, about
// three seconds, and then shows its window with the messages.
constexpr std::chrono::milliseconds kPatience{3000};
constexpr std::chrono::seconds kNoWaitAfterHeld{10};

std::string text(const QSqlQuery& query, int index) { return storedText(query.value(index)); }

// Whether the column is one a table may lack.
bool isOptional(const Column& column) {
    for (const Table* table : schema::kTables) {
        for (const Column& optional : table->optionalColumns) {
            if (&optional == &column) return true;
        }
    }
    return false;
}

// The current row of a query that selected `columns`, in that order. An optional column
// not selected (the store lacks it) reads as null.
ColumnText rowOf(const QSqlQuery& query, std::span<const Column* const> columns) {
    return [&query, columns](const Column& column) {
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (columns[i] == &column) return text(query, static_cast<int>(i));
        }
        if (isOptional(column)) return std::string();
        throw std::logic_error("catalogue: column " + std::string(column.name) + " not selected");
    };
}

std::vector<const Column*> pointersTo(std::span<const Column> columns) {
    std::vector<const Column*> pointers;
    for (const Column& column : columns) pointers.push_back(&column);
    return pointers;
}

// A value of a libpq connection string, quoted so that blanks, '=' and quotes stay in it.
QString conninfoValue(const QString& value) {
    QString quoted = value;
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    quoted.replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// PostgreSQL's code for a unique key that a row would break.
const QString kUniqueViolation = QStringLiteral("23505");

// How much longer than the statement's own limit the program waits for a server that
// does not answer at all (a stopped backend, a cable pulled) before it lets it go.
constexpr std::chrono::seconds kSilenceGrace{2};

// The statement was let go because the server did not answer in time: not a lost
// connection worth a second try, which would wait as long again.
class ServerSilent : public CatalogueError {
public:
    using CatalogueError::CatalogueError;
};

// The libpq connection behind an open QPSQL connection.
PGconn* libpqConnection(const QSqlDatabase& database) {
    if (!database.isOpen() || database.driver() == nullptr) return nullptr;
    const QVariant handle = database.driver()->handle();
    // Qt names the type as the compiler spells it: the struct behind libpq's typedef.
    if (!handle.isValid() ||
        (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0))
        return nullptr;
    return *static_cast<PGconn* const*>(handle.constData());
}

}  // namespace

// Cuts the socket of a statement that has waited past its deadline: the driver then
// returns with an error instead of waiting for ever on a server that cannot answer (a
// stopped backend answers neither the statement nor a cancel request).
class SqlCatalogue::ServerWatch {
public:
    ServerWatch() : thread_([this](std::stop_token stop) { watch(stop); }) {}
    ~ServerWatch() {
        thread_.request_stop();
        changed_.notify_all();
    }
    ServerWatch(const ServerWatch&) = delete;
    ServerWatch& operator=(const ServerWatch&) = delete;

    void arm(int socket, std::chrono::steady_clock::time_point deadline) {
        const std::lock_guard lock(mutex_);
        socket_ = socket;
        deadline_ = deadline;
        cut_ = false;
        ++generation_;
        changed_.notify_all();
    }
    // Whether the watch cut the socket since arm.
    bool disarm() {
        const std::lock_guard lock(mutex_);
        socket_ = -1;
        ++generation_;
        changed_.notify_all();
        return cut_;
    }

private:
    void watch(const std::stop_token& stop) {
        std::unique_lock lock(mutex_);
        while (!stop.stop_requested()) {
            const unsigned generation = generation_;
            if (socket_ < 0) {
                changed_.wait(lock, stop, [&] { return generation_ != generation; });
                continue;
            }
            if (changed_.wait_until(lock, stop, deadline_,
                                    [&] { return generation_ != generation; }) ||
                stop.stop_requested())
                continue;
            ::shutdown(socket_, SHUT_RDWR);
            socket_ = -1;
            cut_ = true;
        }
    }

    std::mutex mutex_;
    std::condition_variable_any changed_;
    int socket_ = -1;
    std::chrono::steady_clock::time_point deadline_;
    bool cut_ = false;
    unsigned generation_ = 0;
    std::jthread thread_;  // last: it starts with the members above in place
};

std::string SqlCatalogue::where() const {
    return "catalogue " + settings_.describe().toStdString();
}

void SqlCatalogue::fail(const std::string& what, const QSqlError& error) const {
    // One line: the driver's words come with line breaks of their own.
    std::string text = where() + ": " + what + ": " + error.text().simplified().toStdString();
    // The driver quotes parts of the connection string in some of its errors.
    const std::string password = settings_.password.toStdString();
    if (!password.empty()) {
        for (auto at = text.find(password); at != std::string::npos;
             at = text.find(password, at + 3))
            text.replace(at, password.size(), "***");
    }
    throw CatalogueError(text);
}

void SqlCatalogue::checkWalkEnded(const QSqlQuery& query) const {
    if (query.lastError().isValid()) fail("reading rows failed", query.lastError());
}

template <class Work>
auto SqlCatalogue::watched(Work&& work) {
    PGconn* connection = watch_ ? libpqConnection(database_) : nullptr;
    const int socket = connection != nullptr ? PQsocket(connection) : -1;
    if (socket < 0) return work();
    watch_->arm(socket, std::chrono::steady_clock::now() +
                            std::chrono::seconds(settings_.statementTimeout) + kSilenceGrace);
    struct Disarm {
        SqlCatalogue& self;
        ~Disarm() {
            if (self.watch_->disarm()) self.cutOff_ = true;
        }
    } disarm{*this};
    return work();
}

SqlCatalogue::SqlCatalogue(QString file)
    : SqlCatalogue([&file] {
          CatalogueSettings settings;
          settings.file = std::move(file);
          return settings;
      }()) {}

SqlCatalogue::SqlCatalogue(CatalogueSettings settings)
    : settings_(std::move(settings)), connectionName_(nextConnectionName()) {}

SqlCatalogue::~SqlCatalogue() {
    if (!database_.isValid()) return;
    closeConnection();
    // removeDatabase wants no handle of the connection left alive.
    database_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(connectionName_);
}

schema::Engine SqlCatalogue::engine() const {
    return settings_.isPostgres() ? Engine::Postgres : Engine::Sqlite;
}

QSqlDatabase& SqlCatalogue::connection() {
    if (database_.isOpen()) return database_;
    if (settings_.isPostgres()) {
        if (!database_.isValid()) {
            database_ = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName_);
            if (!database_.isValid())
                fail("PostgreSQL driver not available", database_.lastError());
        }
        database_.setHostName(settings_.host);
        database_.setPort(settings_.port > 0 ? settings_.port : -1);
        database_.setDatabaseName(settings_.database);
        database_.setUserName(settings_.user);
        database_.setPassword(settings_.password);
        database_.setConnectOptions(connectOptions());
        if (!database_.open()) fail("cannot open the connection", database_.lastError());
        if (!watch_) watch_ = std::make_unique<ServerWatch>();
        // Every statement of the session gets a limit, and so does every wait for a lock:
        // a table another session holds fails the operation instead of freezing the window.
        const QString limit = QString::number(settings_.statementTimeout * 1000);
        for (const QString& setting :
             {QStringLiteral("statement_timeout"), QStringLiteral("lock_timeout")}) {
            QSqlQuery set(database_);
            const bool done = watched([&] {
                return set.exec(QStringLiteral("SET ") + setting + QStringLiteral(" = ") + limit);
            });
            if (!done) {
                const QSqlError error = set.lastError();
                database_.close();
                fail("cannot set " + setting.toStdString(), error);
            }
        }
        wasOpen_ = true;
        ++opens_;
        return database_;
    }
    if (settings_.driver != QStringLiteral("QSQLITE")) {
        throw CatalogueError(where() + ": unknown driver " + settings_.driver.toStdString());
    }
    // SQLite would quietly create an empty catalogue; a missing one is a failure.
    const QFileInfo info(settings_.file);
    if (!info.isFile()) {
        throw CatalogueError(where() + ": file not found");
    }
    if (!database_.isValid()) {
        database_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
        if (!database_.isValid()) fail("SQLite driver not available", database_.lastError());
    }
    // mode=rw opens for reading and writing but never creates, even if the file goes
    // away between the check above and the open.
    database_.setDatabaseName(
        QUrl::fromLocalFile(info.absoluteFilePath()).toString(QUrl::FullyEncoded) +
        QStringLiteral("?mode=rw"));
    // While another program writes to the file, a statement waits for it a few seconds
    // instead of failing at once with "database is locked".
    database_.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=") +
                                QString::number(kPatience.count()));
    if (!database_.open()) fail("cannot open the file", database_.lastError());
    wasOpen_ = true;
    ++opens_;
    return database_;
}

bool SqlCatalogue::noteBusy(const QSqlError& error) {
    if (settings_.isPostgres() || !database_.isOpen()) return false;
    // SQLITE_BUSY: the file is held by another program's lock.
    if (error.nativeErrorCode() != QStringLiteral("5") &&
        !error.databaseText().contains(QStringLiteral("database is locked")))
        return false;
    // It waited unless the wait was already off.
    QSqlQuery timeout(database_);
    if (timeout.exec(QStringLiteral("PRAGMA busy_timeout")) && timeout.next() &&
        timeout.value(0).toInt() > 0)
        ++heldFileWaits_;
    foundHeld_ = std::chrono::steady_clock::now();
    QSqlQuery(database_).exec(QStringLiteral("PRAGMA busy_timeout = 0"));
    return true;
}

void SqlCatalogue::waitForTheFile(bool write) {
    if (!foundHeld_ || !database_.isOpen()) return;
    if (!write && std::chrono::steady_clock::now() - *foundHeld_ < kNoWaitAfterHeld) return;
    foundHeld_.reset();
    QSqlQuery(database_).exec(QStringLiteral("PRAGMA busy_timeout = ") +
                              QString::number(kPatience.count()));
}

QString SqlCatalogue::connectOptions() const {
    // An unreachable server should fail the operation soon rather than hang the window.
    QStringList options{QStringLiteral("connect_timeout=") +
                        QString::number(std::clamp(settings_.statementTimeout, 2, 5))};
    // Every value quoted as libpq reads it; what the driver would still change is refused.
    const auto add = [&](const QString& key, const QString& shownKey, const QString& value) {
        if (const QString unsafe = unsafeConnectionValue(shownKey, value); !unsafe.isEmpty())
            throw CatalogueError(where() + ": " + unsafe.toStdString());
        options << key + QLatin1Char('=') + conninfoValue(value);
    };
    // libpq reads service and password files itself.
    if (!settings_.service.isEmpty())
        add(QStringLiteral("service"), QStringLiteral("Service"), settings_.service);
    if (!settings_.passFile.isEmpty())
        add(QStringLiteral("passfile"), QStringLiteral("PassFile"), settings_.passFile);
    for (const QString& option : settings_.options.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype equals = option.indexOf(QLatin1Char('='));
        const QString key = option.left(equals);
        if (equals < 0 || std::find_if(std::begin(kConnectionOptionKeys),
                                       std::end(kConnectionOptionKeys), [&key](const char* known) {
                                           return key == QLatin1String(known);
                                       }) == std::end(kConnectionOptionKeys)) {
            throw CatalogueError(where() + ": " + key.toStdString() +
                                 " is not a connection option this program passes on");
        }
        add(key, key, option.mid(equals + 1));
    }
    return options.join(QLatin1Char(';'));
}

void SqlCatalogue::letGoIfCutOff(const QSqlError& error) {
    if (!cutOff_) return;
    cutOff_ = false;
    closeConnection();
    throw ServerSilent(where() + ": no answer from the server within " +
                       std::to_string(settings_.statementTimeout) +
                       " s, connection closed: " + error.text().simplified().toStdString());
}

QSqlQuery SqlCatalogue::runOnce(const std::string& statement, const QVariantList& values) {
    QSqlQuery query(connection());
    query.setForwardOnly(true);
    execute(query, statement, values, false);
    return query;
}

QSqlQuery& SqlCatalogue::runKeptOnce(const std::string& statement, const QVariantList& values) {
    QSqlDatabase& db = connection();
    auto found = kept_.find(statement);
    if (found == kept_.end()) {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!watched([&] { return query.prepare(QString::fromStdString(statement)); })) {
            const QSqlError error = query.lastError();
            letGoIfCutOff(error);
            noteBusy(error);
            fail("statement refused", error);
        }
        found = kept_.emplace(statement, std::move(query)).first;
    }
    execute(found->second, statement, values, true);
    return found->second;
}

void SqlCatalogue::execute(QSqlQuery& query, const std::string& statement,
                           const QVariantList& values, bool prepared) {
    waitForTheFile(false);
    // Without values nothing is bound: the statement runs as it is, since PostgreSQL
    // prepares no transaction or table statements.
    const bool done = watched([&] {
        if (values.isEmpty()) return query.exec(QString::fromStdString(statement));
        if (!prepared && !query.prepare(QString::fromStdString(statement))) return false;
        for (qsizetype i = 0; i < values.size(); ++i) query.bindValue(int(i), values[i]);
        return query.exec();
    });
    if (!done) {
        const QSqlError error = query.lastError();
        letGoIfCutOff(error);
        if (error.nativeErrorCode() == kUniqueViolation) {
            throw CatalogueDuplicate("catalogue: a row of that name exists: " +
                                     error.text().toStdString());
        }
        noteBusy(error);
        fail("statement failed", error);
    }
}

bool SqlCatalogue::connectionLost() {
    // Only a server connection that once worked is worth a second try; a file is never
    // "lost" in that way, and an unreachable server was reported by the open itself.
    if (!settings_.isPostgres() || !wasOpen_) return false;
    if (!database_.isOpen()) return true;
    QSqlQuery probe(database_);
    const bool answered = watched([&] { return probe.exec(QStringLiteral("SELECT 1")); });
    cutOff_ = false;
    return !answered;
}

QSqlQuery SqlCatalogue::run(const std::string& statement, const QVariantList& values) {
    try {
        return runOnce(statement, values);
    } catch (const CatalogueDuplicate&) {
        throw;
    } catch (const ServerSilent&) {
        throw;  // the next operation opens the connection again
    } catch (const CatalogueError&) {
        // Inside a transaction the work before this statement is gone with the
        // connection: the transaction fails as a whole.
        if (inTransaction_ || !connectionLost()) throw;
    }
    closeConnection();
    return runOnce(statement, values);  // opens the connection again, once
}

QSqlQuery& SqlCatalogue::runKept(const std::string& statement, const QVariantList& values) {
    try {
        return runKeptOnce(statement, values);
    } catch (const CatalogueDuplicate&) {
        throw;
    } catch (const ServerSilent&) {
        throw;
    } catch (const CatalogueError&) {
        if (inTransaction_ || !connectionLost()) throw;
    }
    closeConnection();
    return runKeptOnce(statement, values);  // opens the connection again, once
}

void SqlCatalogue::closeConnection() noexcept {
    rowInsert_.reset();
    kept_.clear();
    database_.close();
}

void SqlCatalogue::inTransaction(const std::function<void()>& work) {
    if (inTransaction_) {
        work();
        return;
    }
    BeginWrite();
    try {
        work();
        CommitWrite();
    } catch (...) {
        RollbackWrite();
        throw;
    }
}

bool SqlCatalogue::exists(const std::string& statement, const QVariantList& values) {
    QSqlQuery query = run(statement, values);
    const bool found = query.next();
    checkWalkEnded(query);
    return found;
}

void SqlCatalogue::insert(const std::string& statement, const std::vector<ColumnValue>& row) {
    // Texts throughout: a TEXT column keeps "450" (not "450.0"), a numeric column turns
    // it into the number.
    QVariantList values;
    for (const ColumnValue& value : row) values.push_back(bound(value.text));
    noteWrite();
    run(statement, values);
}

std::vector<std::string> SqlCatalogue::textColumn(const std::string& statement,
                                                  const QVariantList& values, bool keep) {
    std::optional<QSqlQuery> fresh;
    if (!keep) fresh.emplace(run(statement, values));
    QSqlQuery& query = keep ? runKept(statement, values) : *fresh;
    const Finished finished{query};
    std::vector<std::string> result;
    while (query.next()) result.push_back(text(query, 0));
    checkWalkEnded(query);
    return result;
}

const SqlCatalogue::Statements& SqlCatalogue::statements() {
    QSqlDatabase& db = connection();
    if (statements_) return *statements_;
    waitForTheFile(false);
    const auto rowIdentity = [&db, this](const Table& table) {
        if (settings_.isPostgres()) return std::string(schema::kRowIdColumn);
        QSqlQuery probe(db);
        if (probe.prepare(
                QString::fromStdString("SELECT rowid FROM " + name(table) + " LIMIT 0"))) {
            return std::string("rowid");
        }
        // A file that another program holds tells nothing of its tables: the statement
        // fails as a read would, and the next one asks again.
        if (noteBusy(probe.lastError())) fail("statement refused", probe.lastError());
        // Declared WITHOUT ROWID: its primary key tells the rows apart.
        std::string key;
        QSqlQuery columns(db);
        if (columns.prepare(
                QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE pk > 0 ORDER BY pk"))) {
            columns.addBindValue(QString::fromStdString(name(table)));
            if (columns.exec()) {
                while (columns.next()) {
                    if (!key.empty()) key += ", ";
                    key += columns.value(0).toString().toStdString();
                }
            }
        }
        // No table at all: the statements fail on their own, with SQLite's words.
        return key.empty() ? std::string("rowid") : key;
    };
    const std::vector<const Column*> temperatures = optionalColumnsHeld(schema::kSites);
    bool makersIndexed = false;
    if (!settings_.isPostgres()) {
        QSqlQuery index(db);
        if (index.prepare(QStringLiteral(
                "SELECT 1 FROM pragma_index_list(?) AS l, pragma_index_xinfo(l.name) AS x "
                "WHERE x.seqno = 0 AND lower(x.name) = lower(?) AND x.coll = 'BINARY'"))) {
            index.addBindValue(QString::fromStdString(name(schema::kModules)));
            index.addBindValue(QString::fromLatin1(schema::kModules.key[0].data(),
                                                   qsizetype(schema::kModules.key[0].size())));
            makersIndexed = index.exec() && index.next();
        }
    }
    statements_ = std::make_unique<const Statements>(
        buildStatements(engine(), rowIdentity, temperatures, makersIndexed));
    return *statements_;
}

void SqlCatalogue::BeginWrite() {
    if (inTransaction_) throw CatalogueError("catalogue: a write is already open");
    // SQLite opens a file it may not write for reading only and finds out at the first
    // change; it also needs the folder, for its journal. Tell the user before anything.
    if (!settings_.isPostgres() && QFileInfo(file()).isFile() && !canReplaceFile(file())) {
        throw CatalogueReadOnly(QDir::toNativeSeparators(file()).toStdString());
    }
    // An entry form's write waits for a held file even just after a read found it held.
    if (!settings_.isPostgres()) {
        connection();
        waitForTheFile(true);
    }
    // SQLite: the file's write lock at once, so that a second writer waits (busy timeout)
    // before its own reads instead of failing at its first write.
    run(settings_.isPostgres() ? "BEGIN" : "BEGIN IMMEDIATE", {});
    inTransaction_ = true;
}

void SqlCatalogue::CommitWrite() {
    if (!inTransaction_) throw CatalogueError("catalogue: no write is open");
    // Whatever the outcome, the transaction has ended: a failed COMMIT takes it with it
    // (RollbackWrite then finds nothing to undo).
    inTransaction_ = false;
    columnsAdded_ = false;
    runOnce("COMMIT", {});
}

void SqlCatalogue::RollbackWrite() noexcept {
    inTransaction_ = false;
    noteWrite();  // what was read inside the write may be gone
    if (columnsAdded_) {
        columnsAdded_ = false;
        statements_.reset();
        rowInsert_.reset();
    }
    if (!database_.isOpen()) return;
    // Nothing left to undo when the transaction already ended (a failed COMMIT may have
    // rolled it back itself); the statement then fails and that is all.
    QSqlQuery rollback(database_);
    const bool done = watched([&] { return rollback.exec(QStringLiteral("ROLLBACK")); });
    if (!done && cutOff_) {
        cutOff_ = false;
        closeConnection();
    }
}

std::vector<std::string> SqlCatalogue::ListCountries() {
    return textColumn(statements().listCountries, {});
}

std::vector<std::string> SqlCatalogue::ListCities(const std::string& country) {
    return textColumn(statements().listCities, {bound(country)}, true);
}

bool SqlCatalogue::LoadSite(const std::string& country, const std::string& city,
                            TSiteClimate& site) {
    const Statements& s = statements();
    QSqlQuery query = run(s.loadSite, {bound(country), bound(city)});
    if (!query.next()) {
        checkWalkEnded(query);
        return false;
    }
    readSite(rowOf(query, s.siteColumns), site);
    return true;
}

std::optional<std::array<double, 12>> SqlCatalogue::LoadGridCell(int lat, int lon) {
    QSqlQuery query = run(statements().loadGridCell, {lat, lon});
    if (!query.next()) {
        checkWalkEnded(query);
        return std::nullopt;
    }
    return readGridMonths(rowOf(query, gridReadColumns()));
}

std::optional<NearbySite> SqlCatalogue::NearestSite(double latitude, double longitude) {
    if (!positions_) {
        std::vector<Position> positions;
        if (hasTable(schema::kPositions)) {
            QSqlQuery query = run(statements().listPositions, {});
            const schema::Table& table = schema::kPositions;
            while (query.next()) {
                try {
                    positions.push_back({text(query, 0), text(query, 1),
                                         numberOf(table.columns[2], text(query, 2)),
                                         numberOf(table.columns[3], text(query, 3))});
                } catch (const CatalogueError&) {
                    // a position that does not convert names no site
                }
            }
            checkWalkEnded(query);
        }
        positions_ = std::move(positions);
    }
    std::optional<NearbySite> nearest;
    for (const Position& p : *positions_) {
        const double km = distanceKm(latitude, longitude, p.latitude, p.longitude);
        if (!nearest || km < nearest->distanceKm) nearest = NearbySite{p.country, p.city, km};
    }
    return nearest;
}

std::vector<std::string> SqlCatalogue::ListModuleMakers() {
    return textColumn(statements().listModuleMakers, {});
}

std::vector<std::string> SqlCatalogue::ListModuleTypes(const std::string& maker) {
    return textColumn(statements().listModuleTypes, {bound(maker)}, true);
}

std::optional<TModuleData> SqlCatalogue::LoadModule(const std::string& maker,
                                                    const std::string& type) {
    QSqlQuery& query = runKept(statements().loadModule, {bound(maker), bound(type)});
    const Finished finished{query};
    // Every matching row is converted in turn; the last one read stays.
    std::optional<TModuleData> result;
    while (query.next()) result = readModule(rowOf(query, moduleReadColumns()));
    checkWalkEnded(query);
    return result;
}

std::vector<TModuleData> SqlCatalogue::ListModules() {
    QSqlQuery query = run(statements().listModules, {});
    const std::span<const Column* const> columns = moduleReadColumns();
    const auto indexOf = [&](const Column& column) {
        const auto at = std::find(columns.begin(), columns.end(), &column);
        if (at == columns.end()) throw std::logic_error("catalogue: module column not read");
        return static_cast<int>(at - columns.begin());
    };
    const int makerAt = indexOf(schema::kModules.column(schema::kModules.key[0]));
    const int typeAt = indexOf(schema::kModules.column(schema::kModules.key[1]));
    const ColumnText texts = rowOf(query, columns);
    // Numbers straight from the stored value: a number stored as a number is not written
    // out as text to be parsed again.
    const ColumnNumber numbers = [&](const Column& column) {
        return storedNumber(column, query.value(indexOf(column)));
    };
    std::vector<TModuleData> out;
    std::vector<bool> broken;
    // Rows come by maker: within a maker the first row of a type gives the type its place,
    // the last its data. The types of the maker being read are looked up in `types`; those
    // of the makers before stay (a maker stored once as a number and once as text comes
    // back in two runs of rows with the same text).
    std::unordered_map<std::string, std::unordered_map<std::string, std::size_t>> makers;
    std::unordered_map<std::string, std::size_t>* types = nullptr;
    std::string maker;
    while (query.next()) {
        // The names as the record holds them; from the row when it does not convert.
        std::optional<TModuleData> module;
        try {
            module = readModule(texts, numbers);
        } catch (const CatalogueError&) {
            // LoadModule converts every row of the type and fails on this one too
        }
        std::string rowMaker = module ? module->product_name : text(query, makerAt);
        if (types == nullptr || rowMaker != maker) {
            maker = std::move(rowMaker);
            types = &makers[maker];
        }
        const auto [it, added] =
            types->try_emplace(module ? module->strings_type : text(query, typeAt), out.size());
        if (added) {
            out.emplace_back();
            broken.push_back(false);
        }
        if (module) {
            out[it->second] = std::move(*module);
        } else {
            broken[it->second] = true;
        }
    }
    checkWalkEnded(query);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (broken[i]) continue;
        if (kept != i) out[kept] = std::move(out[i]);
        ++kept;
    }
    out.resize(kept);
    return out;
}

std::optional<std::string> SqlCatalogue::ModulesVersion() {
    QSqlQuery query =
        run(settings_.isPostgres() ? statements().modulesProbe : std::string("PRAGMA data_version"),
            {});
    if (!query.next()) fail("reading the version of the modules failed", query.lastError());
    // After the statement, which may have opened the connection.
    std::string version = std::to_string(opens_) + ' ' + std::to_string(writes_);
    const int values = settings_.isPostgres() ? 3 : 1;
    for (int i = 0; i < values; ++i) version += ' ' + query.value(i).toString().toStdString();
    return version;
}

std::optional<TInverterData> SqlCatalogue::LoadInverter(const std::string& model) {
    QSqlQuery& query = runKept(statements().loadInverter, {bound(model)});
    const Finished finished{query};
    if (!query.next()) {
        checkWalkEnded(query);
        return std::nullopt;
    }
    return readInverter(rowOf(query, inverterReadColumns()));
}

bool SqlCatalogue::InverterExists(const std::string& model) {
    return exists(statements().inverterExists, {bound(model)});
}

void SqlCatalogue::InsertInverter(const TInverterData& inverter) {
    // pic stays null; the entry form stores the picture afterwards.
    insertNew(statements().insertInverter, inverterRow(inverter), statements().inverterExists,
              {bound(inverter.inverter_type)});
}

bool SqlCatalogue::StoreInverterPicture(const std::string& model, const std::string& jpeg) {
    // No bytes is no picture: stored as null, as a model that never had one.
    const QVariant pic = jpeg.empty() ? QVariant(QMetaType::fromType<QByteArray>())
                                      : QVariant(QByteArray(jpeg.data(), qsizetype(jpeg.size())));
    noteWrite();
    const QSqlQuery query = run(statements().storeInverterPicture, {pic, bound(model)});
    return query.numRowsAffected() > 0;
}

bool SqlCatalogue::ModuleExists(const std::string& maker, const std::string& type) {
    return exists(statements().moduleExists, {bound(maker), bound(type)});
}

void SqlCatalogue::InsertModule(const TModuleData& module) {
    insertNew(statements().insertModule, moduleRow(module), statements().moduleExists,
              {bound(module.product_name), bound(module.strings_type)});
}

void SqlCatalogue::insertNew(const std::string& statement, const std::vector<ColumnValue>& row,
                             const std::string& existsStatement, const QVariantList& key) {
    // SQLite: the write lock taken at the start makes the second of two designers wait
    // and then find the first one's row. PostgreSQL: the unique key decides, the second
    // insert waiting for the first transaction and then failing with the key.
    inTransaction([&] {
        if (exists(existsStatement, key)) {
            throw CatalogueDuplicate("catalogue: a row of that name exists");
        }
        insert(statement, row);
    });
}

// --- whole tables ------------------------------------------------------------------------

void SqlCatalogue::createTables() {
    inTransaction([&] {
        for (const Table* table : schema::kTables) createTable(*table);
        for (const Table* table : schema::kOptionalTables) createTable(*table);
    });
}

void SqlCatalogue::createTable(const Table& table) {
    noteWrite();
    inTransaction([&] {
        for (const std::string& statement : schema::createStatements(table, engine())) {
            run(statement, {});
        }
    });
}

bool SqlCatalogue::hasTable(const Table& table) {
    // Asked of the engine's own list of tables: a statement on a missing table would fail,
    // and inside a PostgreSQL transaction that ends the transaction.
    QSqlQuery query = run(settings_.isPostgres()
                              ? "SELECT to_regclass(?) IS NOT NULL"
                              : "SELECT count(*) > 0 FROM sqlite_master WHERE type = 'table' AND "
                                "lower(name) = lower(?)",
                          {bound(name(table))});
    if (!query.next()) fail("reading the tables failed", query.lastError());
    return query.value(0).toBool();
}

std::vector<std::string> SqlCatalogue::otherTables() {
    if (settings_.isPostgres()) return {};
    QSqlQuery query =
        run("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
            "'sqlite!_%' ESCAPE '!' ORDER BY name",
            {});
    std::vector<std::string> others;
    while (query.next()) {
        const std::string table = query.value(0).toString().toStdString();
        const bool ours = std::any_of(
            std::begin(schema::kTables), std::end(schema::kTables), [&table](const Table* t) {
                return QString::fromStdString(table).compare(
                           QString::fromLatin1(t->name.data(), qsizetype(t->name.size())),
                           Qt::CaseInsensitive) == 0;
            });
        if (!ours) others.push_back(table);
    }
    checkWalkEnded(query);
    return others;
}

std::int64_t SqlCatalogue::rowCount(const std::string& table) {
    QSqlQuery query = run("SELECT count(*) FROM \"" + table + "\"", {});
    if (!query.next()) fail("reading rows failed", query.lastError());
    return query.value(0).toLongLong();
}

void SqlCatalogue::forEachRow(const Table& table,
                              const std::function<bool(const QVariantList& row)>& visit) {
    forEachRow(table, pointersTo(table.columns), visit);
}

void SqlCatalogue::forEachRow(const Table& table, std::span<const Column* const> columns,
                              const std::function<bool(const QVariantList& row)>& visit) {
    QSqlQuery query =
        run("SELECT " + listOf(columns) + " FROM " + name(table) + " ORDER BY " +
                (settings_.isPostgres() ? std::string(schema::kRowIdColumn) : std::string("rowid")),
            {});
    const int count = static_cast<int>(columns.size());
    QVariantList row;
    while (query.next()) {
        row.clear();
        for (int i = 0; i < count; ++i) row.push_back(query.value(i));
        if (!visit(row)) return;
    }
    checkWalkEnded(query);
}

void SqlCatalogue::insertRow(const Table& table, const QVariantList& values) {
    if (values.size() != qsizetype(table.columns.size())) {
        throw std::logic_error("catalogue: a row of " + name(table) + " needs every column");
    }
    insertRow(table, pointersTo(table.columns), values);
}

void SqlCatalogue::insertRow(const Table& table, std::span<const Column* const> columns,
                             const QVariantList& values) {
    if (values.size() != qsizetype(columns.size())) {
        throw std::logic_error("catalogue: a row of " + name(table) + " needs a value per column");
    }
    std::vector<Column> named;
    for (const Column* column : columns) named.push_back(*column);
    const std::string statement = schema::insertStatement(table, named);
    if (rowInsertStatement_ != statement || !rowInsert_ || !database_.isOpen()) {
        rowInsert_ = std::make_unique<QSqlQuery>(connection());
        rowInsertStatement_ = statement;
        if (!rowInsert_->prepare(QString::fromStdString(statement))) {
            const QSqlError error = rowInsert_->lastError();
            rowInsert_.reset();
            fail("statement refused", error);
        }
    }
    noteWrite();
    for (const QVariant& value : values) rowInsert_->addBindValue(value);
    if (!watched([&] { return rowInsert_->exec(); })) {
        const QSqlError error = rowInsert_->lastError();
        letGoIfCutOff(error);
        if (error.nativeErrorCode() == kUniqueViolation) {
            throw CatalogueDuplicate("catalogue: " + name(table) + ": a row of that name exists");
        }
        fail("insert into " + name(table) + " failed", error);
    }
}

std::vector<const Column*> SqlCatalogue::optionalColumnsHeld(const Table& table) {
    if (table.optionalColumns.empty()) return {};
    // From the engine's own list of columns; none when the table is missing.
    QSqlQuery query = run(settings_.isPostgres()
                              ? "SELECT attname FROM pg_attribute WHERE attrelid = to_regclass(?) "
                                "AND attnum > 0 AND NOT attisdropped"
                              : "SELECT name FROM pragma_table_info(?)",
                          {bound(name(table))});
    QStringList held;
    while (query.next()) held << query.value(0).toString();
    checkWalkEnded(query);
    // SQLite finds a column by its name in any case; PostgreSQL by the folded (lower-case)
    // name that the statements use.
    const Qt::CaseSensitivity cases =
        settings_.isPostgres() ? Qt::CaseSensitive : Qt::CaseInsensitive;
    std::vector<const Column*> columns;
    for (const Column& column : table.optionalColumns) {
        if (held.contains(QString::fromLatin1(column.name.data(), qsizetype(column.name.size())),
                          cases)) {
            columns.push_back(&column);
        }
    }
    return columns;
}

std::vector<const Column*> SqlCatalogue::columnsHeld(const Table& table) {
    std::vector<const Column*> columns = pointersTo(table.columns);
    for (const Column* column : optionalColumnsHeld(table)) columns.push_back(column);
    return columns;
}

void SqlCatalogue::addOptionalColumns(const Table& table) {
    const std::vector<const Column*> held = optionalColumnsHeld(table);
    noteWrite();
    inTransaction([&] {
        for (const Column& column : table.optionalColumns) {
            if (std::find(held.begin(), held.end(), &column) != held.end()) continue;
            run(schema::addColumnStatement(table, column, engine()), {});
        }
    });
    // The reads and inserts are prepared anew, with the columns now there; and again after
    // a rollback of the write that added them.
    statements_.reset();
    rowInsert_.reset();
    columnsAdded_ = inTransaction_;
}

std::int64_t SqlCatalogue::updateRows(const Table& table, std::span<const Column* const> columns,
                                      const QVariantList& values, const QVariantList& key) {
    if (values.size() != qsizetype(columns.size()) || key.size() != qsizetype(table.key.size())) {
        throw std::logic_error("catalogue: an update of " + name(table) +
                               " needs a value per column and the whole key");
    }
    std::string set;
    for (const Column* column : columns) {
        set += set.empty() ? "" : ", ";
        set.append(column->name).append(" = ?");
    }
    QVariantList parameters = values;
    parameters.append(key);
    noteWrite();
    const QSqlQuery query = run("UPDATE " + name(table) + " SET " + set + " WHERE " +
                                    keyIs(table, table.key.size(), engine()),
                                parameters);
    return query.numRowsAffected();
}

}  // namespace juv
