// The catalogue in an SQLite file or a PostgreSQL database, reached through QtSql.
#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "catalogue/catalogue_settings.h"
#include "catalogue/schema.h"
#include "engine/ports.h"

namespace juv {

struct ColumnValue;

// Works on any SQLite file that holds the tables country_info, panel_info and
// inverter_info with their column names; it needs no other table, column, index or
// constraint (without irradiation_grid there is no site by coordinates, without
// site_position no nearest site, without the columns temp_jan .. temp_dec of
// country_info no site has its own temperatures), and takes numbers stored as text or as numbers
// alike. Rows come in the order they were added (by rowid), or, in a table declared WITHOUT ROWID,
// in the order SQLite returns them. On PostgreSQL the tables also need the identity column row_id
// that gives the store order (juv-catalogue creates them so).
//
// Names are compared exactly (case-sensitive equality): the catalogue is ours and its
// names are picked from lists, so there is no typing to forgive. Ascending lists use
// binary (UTF-8 byte) order so that they come out alike on every machine and engine.
//
// The connection opens on the first statement and stays open until the object goes.
// A file that does not exist is never created: every operation then fails. A server
// connection that was lost is opened again once by the next operation; when that
// fails, the operation fails.
// One object per thread; several objects may live side by side, each on its own
// connection.
class SqlCatalogue final : public Catalogue {
public:
    explicit SqlCatalogue(QString file);
    explicit SqlCatalogue(CatalogueSettings settings);
    ~SqlCatalogue() override;
    SqlCatalogue(const SqlCatalogue&) = delete;
    SqlCatalogue& operator=(const SqlCatalogue&) = delete;

    const QString& file() const { return settings_.file; }
    const CatalogueSettings& settings() const { return settings_; }
    schema::Engine engine() const;

    // A write transaction: on SQLite it takes the file's write lock at once. Writes do not
    // nest; InsertInverter and InsertModule inside it join it. Inside it a lost server
    // connection is not opened again: the transaction fails as a whole. CatalogueReadOnly
    // when the user may not write the file or its folder (an installed catalogue).
    void BeginWrite() override;
    void CommitWrite() override;
    void RollbackWrite() noexcept override;

    std::vector<std::string> ListCountries() override;
    std::vector<std::string> ListCities(const std::string& country) override;
    bool LoadSite(const std::string& country, const std::string& city, TSiteClimate& site) override;
    std::optional<std::array<double, 12>> LoadGridCell(int lat, int lon) override;
    // The positions are read once, on the first call; none without the table site_position.
    std::optional<NearbySite> NearestSite(double latitude, double longitude) override;
    std::vector<std::string> ListModuleMakers() override;
    std::vector<std::string> ListModuleTypes(const std::string& maker) override;
    std::optional<TModuleData> LoadModule(const std::string& maker,
                                          const std::string& type) override;
    std::optional<TInverterData> LoadInverter(const std::string& model) override;
    bool InverterExists(const std::string& model) override;
    // The check for a row of the same name and the insert happen in one transaction (the
    // caller's open write, or one of their own; on PostgreSQL with the unique key
    // juv-catalogue creates): a row of that name, even one another process has just added,
    // throws CatalogueDuplicate and adds nothing.
    void InsertInverter(const TInverterData& inverter) override;
    bool StoreInverterPicture(const std::string& model, const std::string& jpeg) override;
    bool ModuleExists(const std::string& maker, const std::string& type) override;
    void InsertModule(const TModuleData& module) override;
    std::vector<TModuleData> ListModules() override;
    // The writes of this object, the connection's opening, and what the store says of
    // everyone else's changes: SQLite's data_version of the connection (it counts the
    // commits of other connections to the file, of any table), on PostgreSQL the module rows'
    // count, highest row_id and newest writing transaction.
    std::optional<std::string> ModulesVersion() override;

    // --- whole-table work of the catalogue tool ---------------------------------------

    // Creates the three tables and the optional ones (grid, positions), empty, in one
    // transaction (see schema::createStatements).
    void createTables();
    // Creates one table, empty.
    void createTable(const schema::Table& table);
    // Whether the table is there at all (SQLite: its name in any case, as SQLite finds it).
    bool hasTable(const schema::Table& table);
    // SQLite: the tables of the file that are not the catalogue's, SQLite's own left out;
    // none on PostgreSQL, where a schema may hold anything beside the catalogue.
    std::vector<std::string> otherTables();
    std::int64_t rowCount(const schema::Table& table) { return rowCount(std::string(table.name)); }
    std::int64_t rowCount(const std::string& table);
    // Every row with every declared column in table order, in store order; a callback
    // that returns false stops the walk.
    void forEachRow(const schema::Table& table,
                    const std::function<bool(const QVariantList& row)>& visit);
    // The same with the values of `columns`, in that order.
    void forEachRow(const schema::Table& table, std::span<const schema::Column* const> columns,
                    const std::function<bool(const QVariantList& row)>& visit);
    // Adds one row holding every declared column, values bound as given.
    void insertRow(const schema::Table& table, const QVariantList& values);
    // Adds one row holding `values` in `columns`, the others null.
    void insertRow(const schema::Table& table, std::span<const schema::Column* const> columns,
                   const QVariantList& values);
    // The optional columns of the table (schema::Table::optionalColumns) that the store
    // holds, in declaration order; none when the table is missing.
    std::vector<const schema::Column*> optionalColumnsHeld(const schema::Table& table);
    // The declared columns, then the optional ones held: a whole row as the store keeps it.
    std::vector<const schema::Column*> columnsHeld(const schema::Table& table);
    // Adds the optional columns the table lacks, in one transaction (or the open one).
    void addOptionalColumns(const schema::Table& table);
    // Sets `columns` to `values` in every row whose key columns hold `key` (compared
    // exactly); the number of rows changed.
    std::int64_t updateRows(const schema::Table& table,
                            std::span<const schema::Column* const> columns,
                            const QVariantList& values, const QVariantList& key);
    // One transaction around `work`: committed when it returns, rolled back when it throws;
    // inside an open write, `work` simply joins it.
    void inTransaction(const std::function<void()>& work);

    // SQLite: how many statements have waited for a file that another program held and then
    // failed (the rule at noteBusy below).
    int heldFileWaits() const { return heldFileWaits_; }

    struct Statements;  // built from the table declarations when the store is first opened

private:
    class ServerWatch;
    // "catalogue <file or server URL without password>": how every failure starts.
    std::string where() const;
    // Throws CatalogueError: where, what failed, the driver's words (never the password).
    [[noreturn]] void fail(const std::string& what, const QSqlError& error) const;
    // A step that fails half-way through a result ends the walk like the last row does;
    // only the query's error tells them apart.
    void checkWalkEnded(const QSqlQuery& query) const;
    // The libpq options beside host, port, database, user and password, each value quoted;
    // throws CatalogueError naming a key whose value cannot be passed.
    QString connectOptions() const;
    // Runs one exchange with the server under the watch: past the statement limit and a
    // little more, the connection is cut and cutOff_ set.
    template <class Work>
    auto watched(Work&& work);
    // After a failed exchange that the watch cut: closes the connection and throws.
    void letGoIfCutOff(const QSqlError& error);
    const Statements& statements();
    QSqlDatabase& connection();
    // Prepares `statement`, binds `values` in order and runs it; throws on failure. A
    // lost server connection is opened again once, outside a transaction.
    QSqlQuery run(const std::string& statement, const QVariantList& values);
    QSqlQuery runOnce(const std::string& statement, const QVariantList& values);
    // The same with the statement prepared once and kept while the connection stays open:
    // for the lookups the pages repeat (a model of the inverter table, a module type). The
    // caller reads the rows it needs and then lets go of the result (`Finished`), so that
    // a kept statement does not hold the file's read lock.
    QSqlQuery& runKept(const std::string& statement, const QVariantList& values);
    QSqlQuery& runKeptOnce(const std::string& statement, const QVariantList& values);
    struct Finished {
        QSqlQuery& query;
        ~Finished() { query.finish(); }
    };
    // Runs the statement on `query` (prepared already when `prepared`), binding `values`;
    // throws on failure.
    void execute(QSqlQuery& query, const std::string& statement, const QVariantList& values,
                 bool prepared);
    // Closes the connection, and first lets go of every statement prepared on it.
    void closeConnection() noexcept;
    // A write through this object: what ModulesVersion counts.
    void noteWrite() { ++writes_; }
    bool connectionLost();
    // SQLite: how long a statement waits for a file that another program holds. After a
    // statement has found the file held, reads do not wait again for a while, so that a
    // run of reads (start-up) waits once; a write always waits. `noteBusy` says whether
    // `error` was such a held file.
    bool noteBusy(const QSqlError& error);
    void waitForTheFile(bool write);
    std::vector<std::string> textColumn(const std::string& statement, const QVariantList& values,
                                        bool keep = false);
    bool exists(const std::string& statement, const QVariantList& values);
    void insert(const std::string& statement, const std::vector<ColumnValue>& row);
    // The insert of an entry form: on a store with the unique key, check and insert in
    // one transaction, a row of that name already there throwing CatalogueDuplicate.
    void insertNew(const std::string& statement, const std::vector<ColumnValue>& row,
                   const std::string& existsStatement, const QVariantList& key);

    CatalogueSettings settings_;
    QString connectionName_;
    QSqlDatabase database_;
    std::unique_ptr<const Statements> statements_;
    // insertRow's statement, prepared once for a run of rows into one table.
    std::unique_ptr<QSqlQuery> rowInsert_;
    std::string rowInsertStatement_;
    std::map<std::string, QSqlQuery> kept_;  // runKept's statements, by their text
    std::uint64_t writes_ = 0;               // noteWrite
    std::uint64_t opens_ = 0;                // connections opened
    std::unique_ptr<ServerWatch> watch_;     // PostgreSQL only, once a connection opened
    bool cutOff_ = false;
    bool wasOpen_ = false;
    bool inTransaction_ = false;
    bool columnsAdded_ = false;  // the open write added optional columns
    std::optional<std::chrono::steady_clock::time_point> foundHeld_;
    int heldFileWaits_ = 0;
    struct Position {
        std::string country, city;
        double latitude, longitude;
    };
    std::optional<std::vector<Position>> positions_;
};

}  // namespace juv
