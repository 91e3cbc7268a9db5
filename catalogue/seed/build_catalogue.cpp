// juv-build-catalogue [--grid GRID.csv [--cities CITIES.csv]] SITES.csv MODULES.csv
//                     INVERTERS.csv OUTPUT.sqlite
//
// Builds the seed catalogue that ships beside the executable. The file appears at
// OUTPUT only when it is complete: it is written under a temporary name and renamed.
//
// SITES holds the prepared sites, kept as they are. GRID is the 1° irradiation grid
// (monthly mean daily values): it fills irradiation_grid, and every city of CITIES (the
// GeoNames list) with at least 100,000 people whose name its country's list does not
// hold yet becomes a site with the monthly irradiation of the cell that holds it, the
// way the prepared sites were made.

#include <QChar>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "catalogue/catalogue_rows.h"
#include "catalogue/schema.h"
#include "catalogue/seed/inverter_picture.h"
#include "engine/ports.h"
#include "textfiles/csv_table.h"

using namespace Qt::StringLiterals;

namespace {

using juv::CsvTable;

class BuildError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using juv::schema::Column;
using juv::schema::Table;

// Where a column of a table takes its values from: a column of the source file, or a
// value of its own for every row.
struct Source {
    QString csvColumn;  // empty: `fixed`
    QString fixed;
    QString (*mend)(const QString&) = nullptr;  // what the source file's text needs
};

// The module list stands "_" in for the comma of a maker's legal form ("Jinko Solar
// Co._ Ltd", "Bluesun Solar Co._Ltd", "CO._ LTD.", "First Solar_ Inc."): put it back.
QString makerName(const QString& source) {
    static const QRegularExpression standIn(u"_(?=\\s?(?:ltd|inc)\\b)"_s,
                                            QRegularExpression::CaseInsensitiveOption);
    QString name = source;
    return name.replace(standIn, u","_s);
}

using Sources = std::map<std::string_view, Source>;  // by table column; absent: same name

// panel_info columns the module list has no source for.
const QString kDefaultPanelMaxV = u"1000"_s;  // [V], the common rating of crystalline modules
const QString kDefaultIMx = u"0"_s;           // [% per degC], MPP current taken as constant

Sources siteSources() {
    Sources sources{{"height", {u"height_m"_s, {}}}};
    // Monthly sums of global horizontal irradiation [kWh/m2 per month].
    for (std::size_t i = juv::schema::kSites.index("jan"); i < juv::schema::kSites.columns.size();
         ++i) {
        const std::string_view month = juv::schema::kSites.columns[i].name;
        sources[month] = {u"ghi_"_s + QString::fromLatin1(month.data(), qsizetype(month.size())),
                          {}};
    }
    return sources;
}

const Sources kModuleSources = {
    {"product_name", {u"maker"_s, {}, makerName}},
    {"strings_type", {u"module_type"_s, {}}},
    {"power", {u"peak_power_W"_s, {}}},
    {"MPP_V", {u"vmpp_V"_s, {}}},
    {"mpp_i", {u"impp_A"_s, {}}},
    {"kailu_V", {u"voc_V"_s, {}}},
    {"duanlu_i", {u"isc_A"_s, {}}},
    {"panel_maxv", {{}, kDefaultPanelMaxV}},
    {"efficient", {u"efficiency_pct"_s, {}}},
    {"area", {u"area_m2"_s, {}}},
    {"material", {u"cell_material"_s, {}}},
    {"kailu_kx", {u"tc_voc_pct_per_K"_s, {}}},
    {"duanlu_dx", {u"tc_isc_pct_per_K"_s, {}}},
    {"mpp_mx", {u"tc_vmpp_mV_per_K"_s, {}}},
    {"i_mx", {{}, kDefaultIMx}},
};

std::string where(std::size_t row, const QString& column) {
    return "row " + std::to_string(row + 2) + ", " + column.toStdString();
}

// The whole file as a table; a row with another number of fields than the header (an
// unquoted comma in a name, a cut-off line) stops the build.
CsvTable readTable(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw BuildError("cannot read " + path.toStdString() + ": " +
                         file.errorString().toStdString());
    }
    const QByteArray bytes = file.readAll();
    CsvTable table =
        CsvTable::parse(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    if (table.header.empty()) throw BuildError(path.toStdString() + ": no header row");
    if (!table.ragged.empty()) {
        const CsvTable::Ragged& row = table.ragged.front();
        throw BuildError(path.toStdString() + ": row " + std::to_string(row.row) + " has " +
                         std::to_string(row.fields) + " fields, the header " +
                         std::to_string(table.header.size()));
    }
    return table;
}

QString textField(const CsvTable& table, std::size_t row, const QString& column) {
    const int index = table.column(column.toStdString());
    if (index < 0) throw BuildError("no column " + column.toStdString());
    return QString::fromStdString(table.rows[row][static_cast<std::size_t>(index)]);
}

void execStatement(QSqlDatabase& db, const std::string& statement) {
    QSqlQuery query(db);
    if (!query.exec(QString::fromStdString(statement))) {
        throw BuildError(statement + ": " + query.lastError().text().toStdString());
    }
}

// The value of a column as the catalogue stores it: a number that does not read back as
// the program reads it stops the build, so that every row of the seed loads.
QVariant stored(const Column& column, const QString& text, const std::string& place) {
    if (!column.isNumber()) return text;
    double value = 0;
    try {
        value = juv::numberOf(column, text.toStdString());
    } catch (const juv::CatalogueError& e) {
        throw BuildError(place + ": " + e.what());
    }
    if (column.keepsText) return text;
    if (column.kind == juv::schema::Kind::Whole) return qlonglong(value);
    return value;
}

// One row per record of `csv`; `blob` makes the value of a blob column.
void insertRows(QSqlDatabase& db, const Table& table, const CsvTable& csv, const Sources& sources,
                const std::function<QVariant(std::size_t row)>& blob = {}) {
    QSqlQuery insert(db);
    const std::string statement = juv::schema::insertStatement(table, table.columns);
    if (!insert.prepare(QString::fromStdString(statement))) {
        throw BuildError(statement + ": " + insert.lastError().text().toStdString());
    }
    for (std::size_t row = 0; row < csv.rows.size(); ++row) {
        for (const Column& column : table.columns) {
            if (column.kind == juv::schema::Kind::Blob) {
                insert.addBindValue(blob ? blob(row) : QVariant());
                continue;
            }
            const auto source = sources.find(column.name);
            const QString csvColumn =
                source == sources.end()
                    ? QString::fromLatin1(column.name.data(), qsizetype(column.name.size()))
                    : source->second.csvColumn;
            QString text =
                csvColumn.isEmpty() ? source->second.fixed : textField(csv, row, csvColumn);
            if (source != sources.end() && source->second.mend) text = source->second.mend(text);
            insert.addBindValue(stored(column, text, where(row, csvColumn)));
        }
        if (!insert.exec()) {
            throw BuildError(std::string(table.name) + ", " + where(row, {}) + ": " +
                             insert.lastError().text().toStdString());
        }
    }
}

QVariant inverterPicture(const CsvTable& inverters, std::size_t row) {
    juv::seed::InverterPicture picture;
    try {
        picture = juv::seed::parsePictureColumn(textField(inverters, row, u"picture"_s));
    } catch (const std::invalid_argument& e) {
        throw BuildError(where(row, u"picture"_s) + ": " + e.what());
    }
    picture.model = textField(inverters, row, u"inverter_type"_s);
    picture.ratingKw = textField(inverters, row, u"output_ACpower"_s).toDouble();
    // From 3 kW on the wall boxes have two MPP trackers, each with its DC pair.
    picture.dcInputs = picture.ratingKw >= 3 ? 2 : 1;
    return juv::seed::jpegBytes(juv::seed::drawInverter(picture));
}

// --- the grid and the cities -----------------------------------------------------------

constexpr std::array<int, 12> kDaysOfMonth = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr const char* kGridMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// A city smaller than this is not added (the list also holds smaller capitals).
constexpr long long kLeastPopulation = 100000;
// GeoNames' DEM value of a place it has no height for.
constexpr long long kNoDemValue = -9999;

using Months = std::array<double, 12>;

double number(const CsvTable& table, std::size_t row, const QString& column) {
    bool ok = false;
    const double value = textField(table, row, column).toDouble(&ok);
    if (!ok || !std::isfinite(value)) {
        throw BuildError(where(row, column) + ": \"" + textField(table, row, column).toStdString() +
                         "\" is not a number");
    }
    return value;
}

// The monthly sums of each cell [kWh/m2 per month], by its lower-left corner: the mean
// daily value times the days of the month, to 0.1 as the prepared sites hold them.
using Grid = std::map<std::pair<int, int>, Months>;

Grid readGrid(const CsvTable& csv) {
    Grid grid;
    for (std::size_t row = 0; row < csv.rows.size(); ++row) {
        const double lat = number(csv, row, u"Lat"_s);
        const double lon = number(csv, row, u"Lon"_s);
        if (lat != std::floor(lat) || lon != std::floor(lon) || lat < -90 || lat > 89 ||
            lon < -180 || lon > 179) {
            throw BuildError(where(row, u"Lat"_s) + ": not a corner of the 1 degree grid");
        }
        Months months{};
        for (std::size_t m = 0; m < 12; ++m) {
            const double daily = number(csv, row, QString::fromLatin1(kGridMonths[m]));
            if (daily < 0) {
                throw BuildError(where(row, QString::fromLatin1(kGridMonths[m])) + ": negative");
            }
            months[m] = std::round(daily * kDaysOfMonth[m] * 10) / 10;
        }
        if (!grid.emplace(std::pair{int(lat), int(lon)}, months).second) {
            throw BuildError(where(row, u"Lat"_s) + ": the cell comes twice");
        }
    }
    if (grid.size() != std::size_t(juv::schema::kGridCells)) {
        throw BuildError("the grid holds " + std::to_string(grid.size()) + " cells, not " +
                         std::to_string(juv::schema::kGridCells));
    }
    return grid;
}

// A name as it is sorted: letter case and accents do not count ("Évry" beside "Evreux").
QString sortKey(const QString& name) {
    QString key;
    for (const QChar c : name.normalized(QString::NormalizationForm_KD)) {
        if (!c.isMark()) key += c;
    }
    return key.toCaseFolded();
}

// The sites table: the prepared sites, then every new city of the list, each as a row of
// the prepared sites' columns; rows grouped by country (ascending, binary), each
// country's cities in alphabetical order.
CsvTable siteRows(const CsvTable& sites, const CsvTable* cities, const Grid& grid) {
    CsvTable out;
    out.header = sites.header;
    out.rows = sites.rows;
    if (cities != nullptr) {
        const int countryAt = sites.column("country");
        const int cityAt = sites.column("city");
        if (countryAt < 0 || cityAt < 0) throw BuildError("the sites have no country or city");
        std::map<std::pair<std::string, std::string>, std::size_t> known;  // to its row in `out`
        for (const juv::CsvRow& row : sites.rows) {
            known.emplace(std::pair{row[std::size_t(countryAt)], row[std::size_t(cityAt)]},
                          SIZE_MAX);
        }
        // Of two new cities of one name in one country the more populous one stays.
        std::map<std::pair<std::string, std::string>, std::pair<long long, juv::CsvRow>> added;
        for (std::size_t row = 0; row < cities->rows.size(); ++row) {
            const double population = number(*cities, row, u"population"_s);
            if (population < kLeastPopulation) continue;
            const QString country = textField(*cities, row, u"country"_s);
            const QString name = textField(*cities, row, u"name"_s);
            std::pair key{country.toStdString(), name.toStdString()};
            if (known.count(key)) continue;
            const double lat = number(*cities, row, u"latitude"_s);
            const double lon = number(*cities, row, u"longitude"_s);
            const auto cell = grid.find({int(std::floor(lat)), int(std::floor(lon))});
            if (cell == grid.end()) throw BuildError(where(row, u"latitude"_s) + ": no grid cell");
            QString height = textField(*cities, row, u"elevation_m"_s);
            if (height.isEmpty()) height = textField(*cities, row, u"dem_m"_s);
            if (height.isEmpty() || height.toLongLong() == kNoDemValue) height = u"0"_s;
            std::map<std::string, QString> fields = {
                {"country", country},
                {"city", name},
                {"height_m", height},
                {"latitude", QString::number(lat, 'f', 4)},
                {"longitude", QString::number(lon, 'f', 4)},
            };
            for (std::size_t m = 0; m < 12; ++m) {
                fields["ghi_" + QString::fromLatin1(kGridMonths[m]).toLower().toStdString()] =
                    QString::number(cell->second[m], 'f', 1);
            }
            juv::CsvRow values;
            for (const std::string& column : sites.header) {
                const auto field = fields.find(column);
                if (field == fields.end()) {
                    throw BuildError("no city value for the site column " + column);
                }
                values.push_back(field->second.toStdString());
            }
            auto [it, fresh] = added.try_emplace(key, static_cast<long long>(population), values);
            if (!fresh && it->second.first < static_cast<long long>(population)) {
                it->second = {static_cast<long long>(population), values};
            }
        }
        for (auto& [key, city] : added) out.rows.push_back(std::move(city.second));
        struct Keyed {
            std::string country;
            QString city;
            std::string exact;
            juv::CsvRow row;
        };
        std::vector<Keyed> keyed;
        for (juv::CsvRow& row : out.rows) {
            const std::string city = row[std::size_t(cityAt)];
            keyed.push_back({row[std::size_t(countryAt)], sortKey(QString::fromStdString(city)),
                             city, std::move(row)});
        }
        std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
            if (a.country != b.country) return a.country < b.country;
            if (const int order = a.city.compare(b.city); order != 0) return order < 0;
            return a.exact < b.exact;
        });
        out.rows.clear();
        for (Keyed& k : keyed) out.rows.push_back(std::move(k.row));
    }
    return out;
}

void insertGrid(QSqlDatabase& db, const Grid& grid) {
    QSqlQuery insert(db);
    const juv::schema::Table& table = juv::schema::kGrid;
    const std::string statement = juv::schema::insertStatement(table, table.columns);
    if (!insert.prepare(QString::fromStdString(statement))) {
        throw BuildError(statement + ": " + insert.lastError().text().toStdString());
    }
    for (const auto& [corner, months] : grid) {
        insert.addBindValue(corner.first);
        insert.addBindValue(corner.second);
        for (const double value : months) insert.addBindValue(value);
        if (!insert.exec()) {
            throw BuildError(std::string(table.name) + ": " +
                             insert.lastError().text().toStdString());
        }
    }
}

struct Inputs {
    QString sites, modules, inverters, grid, cities;
};

void build(const Inputs& in, const QString& file) {
    const CsvTable modules = readTable(in.modules);
    const CsvTable inverters = readTable(in.inverters);
    const Grid grid = in.grid.isEmpty() ? Grid() : readGrid(readTable(in.grid));
    std::optional<CsvTable> cities;
    if (!in.cities.isEmpty()) cities = readTable(in.cities);
    const CsvTable sites = siteRows(readTable(in.sites), cities ? &*cities : nullptr, grid);
    const bool positions = sites.column("longitude") >= 0;

    const QString connection = QStringLiteral("seed");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(file);
        if (!db.open()) {
            throw BuildError("cannot create " + file.toStdString() + ": " +
                             db.lastError().text().toStdString());
        }
        // A scratch file until the rename: no journal needed, one transaction.
        execStatement(db, "PRAGMA journal_mode = OFF");
        execStatement(db, "PRAGMA synchronous = OFF");
        execStatement(db, "BEGIN");
        std::vector<const Table*> tables(std::begin(juv::schema::kTables),
                                         std::end(juv::schema::kTables));
        if (!grid.empty()) tables.push_back(&juv::schema::kGrid);
        if (positions) tables.push_back(&juv::schema::kPositions);
        for (const Table* table : tables) execStatement(db, juv::schema::createStatement(*table));
        insertRows(db, juv::schema::kSites, sites, siteSources());
        if (positions) insertRows(db, juv::schema::kPositions, sites, {});
        if (!grid.empty()) insertGrid(db, grid);
        insertRows(db, juv::schema::kModules, modules, kModuleSources);
        insertRows(db, juv::schema::kInverters, inverters, {},
                   [&](std::size_t row) { return inverterPicture(inverters, row); });
        execStatement(db, "COMMIT");
        // Not needed by the program, but they keep the start-up lists and lookups quick.
        for (const Table* table : tables) {
            std::string key;
            for (const std::string_view column : table->key) {
                key += key.empty() ? "" : ", ";
                key += column;
            }
            execStatement(db, "CREATE INDEX " + std::string(table->name) + "_key ON " +
                                  std::string(table->name) + " (" + key + ")");
        }
        execStatement(db, "PRAGMA user_version = 1");
        execStatement(db, "VACUUM");
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    std::printf("%lld sites, %lld grid cells, %lld modules, %lld inverter models\n",
                static_cast<long long>(sites.rows.size()), static_cast<long long>(grid.size()),
                static_cast<long long>(modules.rows.size()),
                static_cast<long long>(inverters.rows.size()));
}

// Flushes a file or a folder to the disk; throws BuildError naming it.
void syncToDisk(const std::filesystem::path& path, const char* what) {
    const int fd = open(path.c_str(), O_RDONLY);
    const int error = fd < 0 || fsync(fd) != 0 ? errno : 0;
    if (fd >= 0) close(fd);
    if (error != 0) throw BuildError(what + path.string() + ": " + std::strerror(error));
}

}  // namespace

int main(int argc, char* argv[]) {
    // Pictures are painted into images; no screen is needed for that.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = QGuiApplication::arguments();
    Inputs sources;
    for (const auto& [option, value] :
         {std::pair{u"--grid"_s, &sources.grid}, std::pair{u"--cities"_s, &sources.cities}}) {
        const qsizetype at = args.indexOf(option);
        if (at > 0 && at + 1 < args.size()) {
            *value = args[at + 1];
            args.remove(at, 2);
        }
    }
    if (args.size() != 5 || (!sources.cities.isEmpty() && sources.grid.isEmpty())) {
        std::fprintf(stderr,
                     "usage: juv-build-catalogue [--grid GRID.csv [--cities CITIES.csv]] "
                     "SITES.csv MODULES.csv INVERTERS.csv OUTPUT.sqlite\n");
        return 2;
    }
    sources.sites = args[1];
    sources.modules = args[2];
    sources.inverters = args[3];
    const std::filesystem::path output = args[4].toStdString();
    std::filesystem::path partial = output;
    partial += ".part";
    std::error_code ignored;
    std::filesystem::remove(partial, ignored);
    try {
        build(sources, QString::fromStdString(partial.string()));
        // The build skips SQLite's own syncing: the file reaches the disk before the
        // rename does, or a crash could leave a catalogue of holes under the old name.
        syncToDisk(partial, "cannot write ");
        // Replaces an older catalogue in one step.
        std::filesystem::rename(partial, output);
        syncToDisk(output.has_parent_path() ? output.parent_path() : ".", "cannot sync ");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "juv-build-catalogue: %s\n", e.what());
        std::filesystem::remove(partial, ignored);
        return 1;
    }
    return 0;
}
