// juv-catalogue: makes, copies, checks and fills catalogues, on SQLite and PostgreSQL.
//
//   juv-catalogue create CATALOGUE
//   juv-catalogue copy FROM TO
//   juv-catalogue check CATALOGUE
//   juv-catalogue import-modules MODULES.csv CATALOGUE
//   juv-catalogue import-site-temperatures TEMPERATURES.csv CATALOGUE
//
// create also makes the empty tables irradiation_grid and site_position, copy takes them
// along when the source has them, and check checks them: the grid holds every one of its
// 64,800 cells once, or none. Likewise the optional columns of a table (the sites' monthly
// temperatures temp_jan .. temp_dec): made by create, taken along by copy when the source
// has them, checked by check, added by import-site-temperatures.
//
// CATALOGUE is a file path or postgresql://[user@]host[:port]/database[?service=...].
// Exit status 0 when done, 1 when check found a bad row, 2 for a usage error or a failure
// (one line on standard error; nothing was changed).
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QVariant>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/catalogue_rows.h"
#include "catalogue/catalogue_settings.h"
#include "catalogue/module_list.h"
#include "catalogue/record_rules.h"
#include "catalogue/schema.h"
#include "catalogue/site_temperatures.h"
#include "catalogue/sql_catalogue.h"
#include "catalogue/stored_text.h"
#include "engine/ports.h"
#include "textfiles/csv_table.h"

namespace {

using juv::SqlCatalogue;
using juv::schema::Table;

// Every failure the commands detect is thrown as this type; main catches it, like any
// std::exception, as one line on standard error and exit status 2.
class ToolError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reached whenever the verb or the argument count matches no command, including no arguments at
// all.
int usage() {
    std::cerr << "usage: juv-catalogue create CATALOGUE\n"
                 "       juv-catalogue copy FROM TO\n"
                 "       juv-catalogue check CATALOGUE\n"
                 "       juv-catalogue import-modules MODULES.csv CATALOGUE\n"
                 "       juv-catalogue import-site-temperatures TEMPERATURES.csv CATALOGUE\n"
                 "TEMPERATURES.csv: the header country,city,jan,feb,...,dec, then one site\n"
                 "  a row with its mean air temperature of each month in degC (-90 .. 60)\n"
                 "CATALOGUE: a file, or postgresql://[user@]host[:port]/database[?service=name]\n";
    // Status 2, the same status main gives a failure.
    return 2;
}

// A count on the terminal every few thousand rows; nothing when the output goes elsewhere.
class Progress {
public:
    // The count shows only when standard error is a terminal, so redirected runs get no
    // carriage-return noise in their logs.
    Progress(std::string what, std::int64_t total)
        : what_(std::move(what)), total_(total), shown_(isatty(STDERR_FILENO) != 0) {}
    ~Progress() {
        // Clears the count's line only if step ever printed it, so the table's summary starts on a
        // clean line.
        if (shown_ && started_) std::fprintf(stderr, "\r\033[K");
    }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // Call once per row; the line is redrawn every 500th row, e.g. rows 500, 1000 and 1500 of
    // 1600, and the last partial stretch is never shown.
    void step() {
        ++done_;
        if (!shown_ || done_ % 500 != 0) return;
        started_ = true;
        std::fprintf(stderr, "\r%s: %lld of %lld rows", what_.c_str(),
                     static_cast<long long>(done_), static_cast<long long>(total_));
        std::fflush(stderr);
    }

private:
    std::string what_;
    std::int64_t total_;
    std::int64_t done_ = 0;
    bool shown_;
    bool started_ = false;
};

// Turns a command-line argument into connection settings, or throws with the fault text
// catalogueAt filled in.
juv::CatalogueSettings settingsOf(const QString& argument) {
    // The fault names what is wrong without repeating the URL, which may hold a password.
    QString fault;
    const auto settings = juv::catalogueAt(argument, &fault);
    if (!settings) throw ToolError(fault.toStdString());
    return *settings;
}

// A new SQLite file appears only complete: built under a temporary name, then renamed.
// PostgreSQL builds inside its transaction instead.
class Target {
public:
    // For PostgreSQL, or for a file that already exists, the settings are used as given and the
    // later commit does nothing; only a new SQLite file goes through the ".part" name.
    explicit Target(const juv::CatalogueSettings& settings) : settings_(settings) {
        if (settings_.isPostgres()) return;
        if (QFileInfo::exists(settings_.file)) return;
        final_ = settings_.file;
        settings_.file += QStringLiteral(".part");
        // A ".part" file left by an earlier run is dropped first so the new database starts empty.
        QFile::remove(settings_.file);
        QFile file(settings_.file);
        // An empty file is an empty SQLite database.
        if (!file.open(QIODevice::WriteOnly)) {
            throw ToolError("cannot create " + final_.toStdString() + ": " +
                            file.errorString().toStdString());
        }
    }
    // If commit never ran, as when an exception unwinds create or copy, the half-built ".part"
    // file is deleted and no catalogue file appears.
    ~Target() {
        if (!final_.isEmpty()) QFile::remove(settings_.file);
    }
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;

    const juv::CatalogueSettings& settings() const { return settings_; }

    // Once every connection to the file is closed.
    void commit() {
        if (final_.isEmpty()) return;
        if (!QFile::rename(settings_.file, final_)) {
            throw ToolError("cannot rename to " + final_.toStdString());
        }
        // Clearing the final name keeps the destructor from removing the renamed file and makes a
        // second commit do nothing.
        final_.clear();
    }

private:
    juv::CatalogueSettings settings_;
    QString final_;
};

// Checks only the mandatory tables of kTables; optional ones such as the grid are handled by each
// command, and the first missing table ends the run.
void requireTables(SqlCatalogue& catalogue, const QString& name) {
    for (const Table* table : juv::schema::kTables) {
        if (!catalogue.hasTable(*table)) {
            throw ToolError(name.toStdString() + " has no table " + std::string(table->name));
        }
    }
}

int create(const QString& where) {
    const juv::CatalogueSettings settings = settingsOf(where);
    // Only a file can be tested for existence here; a PostgreSQL target has no such check.
    if (!settings.isPostgres() && QFileInfo::exists(settings.file)) {
        throw ToolError(settings.file.toStdString() + " exists already");
    }
    Target target(settings);
    {
        SqlCatalogue catalogue(target.settings());
        catalogue.createTables();
    }
    // Runs after the inner scope has closed the catalogue's connection, as commit requires.
    target.commit();
    std::cout << "created the empty catalogue " << settings.describe().toStdString() << "\n";
    return 0;
}

// Copies every mandatory table and each optional table the source has, with whatever optional
// columns the source holds, into an empty or absent destination, all in one destination
// transaction.
int copy(const QString& from, const QString& to) {
    const juv::CatalogueSettings source = settingsOf(from);
    const juv::CatalogueSettings destination = settingsOf(to);
    SqlCatalogue in(source);
    requireTables(in, source.describe());
    Target target(destination);
    std::vector<std::pair<const Table*, std::int64_t>> counts;
    {
        SqlCatalogue out(target.settings());
        out.inTransaction([&] {
            // An empty catalogue made by `create` or nothing at all: rows are never mixed,
            // neither with a catalogue's nor with those of another program's tables.
            for (const std::string& other : out.otherTables()) {
                // Tables outside the catalogue schema may exist only while empty; any row in one
                // refuses the copy.
                if (out.rowCount(other) != 0) {
                    throw ToolError(destination.describe().toStdString() + ": holds the table " +
                                    other + ", which is not the catalogue's");
                }
            }
            bool anyTable = false;
            for (const Table* table : juv::schema::kTables) anyTable |= out.hasTable(*table);
            // A destination holding none of the catalogue's tables is given the full schema; one
            // holding only some fails on the next line instead of being completed.
            if (!anyTable) out.createTables();
            requireTables(out, destination.describe());
            // The grid and the positions go along when the source has them, and so do the
            // optional columns.
            std::vector<const Table*> tables(std::begin(juv::schema::kTables),
                                             std::end(juv::schema::kTables));
            for (const Table* table : juv::schema::kOptionalTables) {
                if (!in.hasTable(*table)) continue;
                if (!out.hasTable(*table)) out.createTable(*table);
                tables.push_back(table);
            }
            std::vector<std::vector<const juv::schema::Column*>> columns;
            for (const Table* table : tables) {
                // columns[t] is kept in step with tables[t], so the same column list is used for
                // reading and writing each table.
                columns.push_back(in.columnsHeld(*table));
                // A source holding more columns than the table's base set has optional columns,
                // which the destination must gain before rows arrive.
                if (columns.back().size() > table->columns.size()) out.addOptionalColumns(*table);
            }
            // Emptiness is checked for all tables before any row is written, so a non-empty table
            // refuses the copy before any row is inserted.
            for (const Table* table : tables) {
                if (out.rowCount(*table) != 0) {
                    throw ToolError(destination.describe().toStdString() + ": " +
                                    std::string(table->name) + " is not empty");
                }
            }
            for (std::size_t t = 0; t < tables.size(); ++t) {
                const Table* table = tables[t];
                const std::int64_t total = in.rowCount(*table);
                Progress progress(std::string(table->name), total);
                in.forEachRow(*table, columns[t], [&](const QVariantList& row) {
                    out.insertRow(*table, columns[t], row);
                    progress.step();
                    return true;
                });
                // Counting the destination again catches rows lost in insertion; a mismatch throws
                // inside the transaction.
                const std::int64_t written = out.rowCount(*table);
                if (written != total) {
                    throw ToolError(std::string(table->name) + ": " + std::to_string(written) +
                                    " rows written, the source holds " + std::to_string(total));
                }
                counts.emplace_back(table, total);
            }
        });
    }
    target.commit();
    // Counts are printed only after commit, so they appear only for a copy that completed.
    for (const auto& [table, count] : counts) {
        std::cout << table->name << ": " << count << " rows\n";
    }
    std::cout << "copied " << source.describe().toStdString() << " to "
              << destination.describe().toStdString() << "\n";
    return 0;
}

// The name of a row for the messages: its key columns.
std::string keyOf(const Table& table, const juv::ColumnText& row) {
    // Key values are joined with " / ", e.g. key columns holding "Germany" and "Berlin" give
    // "Germany / Berlin".
    std::string key;
    for (const std::string_view column : table.key) {
        if (!key.empty()) key += " / ";
        key += row(table.column(column));
    }
    return key;
}

// Reads every row of every table present, prints one line per faulty row, and exits with 1 if any
// row or the grid's size was bad, else 0.
int check(const QString& where) {
    const juv::CatalogueSettings settings = settingsOf(where);
    SqlCatalogue catalogue(settings);
    requireTables(catalogue, settings.describe());
    std::int64_t rows = 0;
    std::int64_t bad = 0;
    std::vector<const Table*> tables(std::begin(juv::schema::kTables),
                                     std::end(juv::schema::kTables));
    for (const Table* table : juv::schema::kOptionalTables) {
        if (catalogue.hasTable(*table)) tables.push_back(table);
    }
    // The grid is whole or absent: every cell once (an empty table is no grid).
    std::set<std::pair<int, int>> cells;
    for (const Table* table : tables) {
        Progress progress(std::string(table->name), catalogue.rowCount(*table));
        // Row numbers count from 1 within each table, in the order forEachRow delivers them.
        std::int64_t number = 0;
        const std::vector<const juv::schema::Column*> columns = catalogue.columnsHeld(*table);
        catalogue.forEachRow(*table, columns, [&](const QVariantList& values) {
            ++number;
            // An optional column the store lacks reads as null.
            const juv::ColumnText text = [&](const juv::schema::Column& column) {
                for (std::size_t i = 0; i < columns.size(); ++i) {
                    // Values are matched by column identity, since the store may hold fewer
                    // columns than the schema lists.
                    if (columns[i] == &column) return juv::storedText(values[qsizetype(i)]);
                }
                return std::string();
            };
            std::vector<std::string> faults = juv::rowFaults(*table, text);
            // The duplicate-cell test runs only on rows without other faults, so stoi sees only
            // lat and lon values the row rules accepted.
            if (table == &juv::schema::kGrid && faults.empty() &&
                !cells
                     .emplace(std::stoi(text(table->column("lat"))),
                              std::stoi(text(table->column("lon"))))
                     .second) {
                faults.push_back("the cell comes twice");
            }
            if (!faults.empty()) {
                ++bad;
                std::string line = std::string(table->name) + " row " + std::to_string(number) +
                                   " (" + keyOf(*table, text) + "):";
                for (std::size_t i = 0; i < faults.size(); ++i) {
                    line += (i == 0 ? " " : "; ") + faults[i];
                }
                std::cout << line << "\n";
            }
            progress.step();
            return true;
        });
        rows += number;
        // An empty grid table passes; otherwise it must hold exactly kGridCells rows, e.g. 64,799
        // cells yields one extra bad entry.
        if (table == &juv::schema::kGrid && number != 0 && number != juv::schema::kGridCells) {
            ++bad;
            std::cout << table->name << ": " << number << " cells, a whole grid has "
                      << juv::schema::kGridCells << "\n";
        }
    }
    std::cout << rows << " rows checked, " << bad << (bad == 1 ? " bad row" : " bad rows") << "\n";
    // Status 1 marks bad data, kept apart from status 2 for a failure.
    return bad == 0 ? 0 : 1;
}

int importModules(const QString& csvFile, const QString& where) {
    QFile file(csvFile);
    if (!file.open(QIODevice::ReadOnly)) {
        throw ToolError("cannot read " + csvFile.toStdString() + ": " +
                        file.errorString().toStdString());
    }
    // The whole file is read into memory and parsed as CSV in one pass.
    const QByteArray bytes = file.readAll();
    const juv::ModuleList list = juv::readModuleList(
        juv::CsvTable::parse(std::string_view(bytes.constData(), std::size_t(bytes.size()))));
    // Fails only when no row at all could be read; a list with some good rows goes on and reports
    // the unreadable ones at the end.
    if (list.modules.empty() && !list.faults.empty()) throw ToolError(list.faults.front());

    const juv::CatalogueSettings settings = settingsOf(where);
    SqlCatalogue catalogue(settings);
    requireTables(catalogue, settings.describe());
    const juv::schema::Table& modules = juv::schema::kModules;
    std::int64_t added = 0;
    std::int64_t present = 0;
    std::int64_t refused = 0;
    catalogue.inTransaction([&] {
        juv::KnownModules known;
        // The modules already stored are loaded first, so each list row is judged against the
        // catalogue and against the list rows added before it.
        catalogue.forEachRow(modules, [&](const QVariantList& row) {
            known.addStored([&](const juv::schema::Column& column) {
                return juv::storedText(row[qsizetype(modules.index(column.name))]);
            });
            return true;
        });
        Progress progress("panel_info", std::int64_t(list.modules.size()));
        for (const juv::ModuleListRow& row : list.modules) {
            // Stepped before the verdict so skipped and refused rows count toward the progress
            // too.
            progress.step();
            const juv::TModuleData& module = row.module;
            const auto say = [&](const std::string& names, const std::string& what) {
                std::cout << "row " << row.row << " (" << names << "): " << what << "\n";
            };
            const std::string names = module.product_name + " / " + module.strings_type;
            const juv::KnownModules::Verdict verdict = known.judge(module);
            // An identical module is counted as present without a message.
            if (verdict.kind == juv::KnownModules::Kind::Same) {
                ++present;
                continue;
            }
            if (verdict.kind == juv::KnownModules::Kind::OtherData) {
                // The first stays: the catalogue's row, or the list's earlier one.
                ++present;
                say(names, "already present with other data, the first kept: " + verdict.detail);
                continue;
            }
            // Names differing only in case, blanks or invisible characters are refused instead of
            // added, and the quoted names in the message show the difference.
            if (verdict.kind == juv::KnownModules::Kind::NearDuplicate) {
                ++refused;
                say(juv::quotedName(module.product_name) + " / " +
                        juv::quotedName(module.strings_type),
                    "refused, the same name as " + verdict.detail +
                        " but for case, blanks or invisible characters");
                continue;
            }
            // Only modules new by name reach the field checks; each fault found is joined with ";
            // " into one message.
            const std::vector<std::string> faults = juv::moduleFaults(module);
            if (!faults.empty()) {
                ++refused;
                std::string line;
                for (std::size_t i = 0; i < faults.size(); ++i) {
                    line += (i == 0 ? "" : "; ") + faults[i];
                }
                say(names, line);
                continue;
            }
            // Recorded before insertion, so a later list row with the same module is judged Same
            // or OtherData against this one.
            known.add(module);
            QVariantList values;
            for (const juv::ColumnValue& value : juv::moduleRow(module)) {
                values.push_back(QString::fromStdString(value.text));
            }
            catalogue.insertRow(modules, values);
            ++added;
        }
    });
    // Unreadable CSV rows are reported after the transaction, followed by the summary; the exit
    // status stays 0 despite refusals.
    for (const std::string& fault : list.faults) std::cout << fault << "\n";
    std::cout << added << " modules added, " << present << " already present, " << refused
              << " refused, " << list.faults.size() << " rows unreadable\n";
    return 0;
}

// Writes each listed site's twelve monthly temperatures into the optional sites columns; any fault
// in the file or any unknown site refuses the whole import.
int importSiteTemperatures(const QString& csvFile, const QString& where) {
    QFile file(csvFile);
    if (!file.open(QIODevice::ReadOnly)) {
        throw ToolError("cannot read " + csvFile.toStdString() + ": " +
                        file.errorString().toStdString());
    }
    const QByteArray bytes = file.readAll();
    const juv::SiteTemperatureList list = juv::readSiteTemperatureList(
        std::string_view(bytes.constData(), std::size_t(bytes.size())));
    // The whole file or nothing: the first fault names its line.
    const auto refused = [&csvFile](std::size_t line, const std::string& what) {
        // A line of 0 leaves out the line number, for faults that belong to the file as a whole.
        return ToolError(csvFile.toStdString() +
                         (line == 0 ? std::string() : " line " + std::to_string(line)) + ": " +
                         what + "; nothing was imported");
    };
    // The file is judged completely before the catalogue is opened, so a bad line never touches
    // the store.
    if (list.error) throw refused(list.error->line, list.error->text);

    const juv::CatalogueSettings settings = settingsOf(where);
    SqlCatalogue catalogue(settings);
    requireTables(catalogue, settings.describe());
    const Table& sites = juv::schema::kSites;
    // The temperature columns in schema order, matched position by position with the twelve values
    // of each row.
    std::vector<const juv::schema::Column*> columns;
    for (const juv::schema::Column& column : juv::schema::kSiteTemperatures) {
        columns.push_back(&column);
    }
    std::int64_t changed = 0;
    catalogue.inTransaction([&] {
        // Adds the temperature columns when the sites table lacks them, inside the same
        // transaction as the updates.
        catalogue.addOptionalColumns(sites);
        Progress progress("country_info", std::int64_t(list.rows.size()));
        for (const juv::SiteTemperatureRow& row : list.rows) {
            QVariantList values;
            for (const double month : row.months) values.push_back(month);
            // Every row of the site: the catalogue may repeat one.
            const std::int64_t rows = catalogue.updateRows(
                sites, columns, values,
                {QString::fromStdString(row.country), QString::fromStdString(row.city)});
            // Throwing here ends the transaction with the fault, so an unknown site means no site
            // is written.
            if (rows == 0) {
                throw refused(row.line,
                              "the catalogue holds no site " + row.country + " / " + row.city);
            }
            // changed can exceed the number of sites, e.g. one listed site stored in two rows adds
            // 2.
            changed += rows;
            progress.step();
        }
    });
    std::cout << "monthly temperatures of " << list.rows.size()
              << (list.rows.size() == 1 ? " site" : " sites") << " written (" << changed
              << (changed == 1 ? " row" : " rows") << ") to " << settings.describe().toStdString()
              << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The application object is made first, since the arguments are read from it.
    QCoreApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    try {
        // Each verb is dispatched only with its exact argument count; a known verb with the wrong
        // count falls through to the usage text.
        if (args.size() == 3 && args[1] == QStringLiteral("create")) return create(args[2]);
        if (args.size() == 4 && args[1] == QStringLiteral("copy")) return copy(args[2], args[3]);
        if (args.size() == 3 && args[1] == QStringLiteral("check")) return check(args[2]);
        if (args.size() == 4 && args[1] == QStringLiteral("import-modules")) {
            return importModules(args[2], args[3]);
        }
        if (args.size() == 4 && args[1] == QStringLiteral("import-site-temperatures")) {
            return importSiteTemperatures(args[2], args[3]);
        }
    } catch (const std::exception& e) {
        std::cerr << "juv-catalogue: " << e.what() << "\n";
        return 2;
    }
    return usage();
}
