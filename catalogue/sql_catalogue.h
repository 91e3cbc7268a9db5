// The catalogue in an SQLite file, reached through QtSql.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <memory>
#include <string>
#include <vector>

#include "engine/ports.h"

class QSqlQuery;

namespace juv {

struct ColumnValue;

// Works on any SQLite file that holds the tables country_info, panel_info and
// inverter_info with their column names; it needs no other table, column, index or
// constraint, and takes numbers stored as text or as numbers alike. Rows come in the
// order they were added (by rowid), or, in a table declared WITHOUT ROWID, in the order
// SQLite returns them.
//
// Names are compared exactly (case-sensitive equality): the catalogue is ours and its
// names are picked from lists, so there is no typing to forgive. Ascending lists use
// binary (UTF-8 byte) order so that they come out alike on every machine.
//
// The connection opens on the first statement and stays open until the object goes.
// A file that does not exist is never created: every operation then fails.
// One object per thread; several objects may live side by side, each on its own
// connection.
class SqlCatalogue final : public Catalogue {
public:
    explicit SqlCatalogue(QString file);
    ~SqlCatalogue() override;
    SqlCatalogue(const SqlCatalogue&) = delete;
    SqlCatalogue& operator=(const SqlCatalogue&) = delete;

    const QString& file() const { return file_; }

    // A write transaction that takes the file's write lock at once. CatalogueReadOnly when
    // the user may not write the file or its folder (an installed catalogue).
    void BeginWrite() override;
    void CommitWrite() override;
    void RollbackWrite() noexcept override;

    std::vector<std::string> ListCountries() override;
    std::vector<std::string> ListCities(const std::string& country) override;
    bool LoadSite(const std::string& country, const std::string& city, TSiteClimate& site) override;
    std::vector<std::string> ListModuleMakers() override;
    std::vector<std::string> ListModuleTypes(const std::string& maker) override;
    std::optional<TModuleData> LoadModule(const std::string& maker,
                                          const std::string& type) override;
    std::optional<TInverterData> LoadInverter(const std::string& model) override;
    bool InverterExists(const std::string& model) override;
    void InsertInverter(const TInverterData& inverter) override;
    bool StoreInverterPicture(const std::string& model, const std::string& jpeg) override;
    bool ModuleExists(const std::string& maker, const std::string& type) override;
    void InsertModule(const TModuleData& module) override;
    std::vector<TModuleData> ListModules() override;

    struct Statements;  // built from the table declarations when the file is first opened

private:
    const Statements& statements();
    QSqlDatabase& connection();
    // Prepares `statement`, binds `values` in order and runs it; throws on failure.
    QSqlQuery run(const std::string& statement, const QVariantList& values);
    std::vector<std::string> textColumn(const std::string& statement, const QVariantList& values);
    bool exists(const std::string& statement, const QVariantList& values);
    void insert(const std::string& statement, const std::vector<ColumnValue>& row);

    QString file_;
    QString connectionName_;
    QSqlDatabase database_;
    std::unique_ptr<const Statements> statements_;
};

}  // namespace juv
