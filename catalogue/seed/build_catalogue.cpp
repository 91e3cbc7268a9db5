// juv-build-catalogue SITES.csv MODULES.csv INVERTERS.csv OUTPUT.sqlite
//
// Builds the seed catalogue that ships beside the executable. The file appears at
// OUTPUT only when it is complete: it is written under a temporary name and renamed.

#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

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

void build(const QString& sitesCsv, const QString& modulesCsv, const QString& invertersCsv,
           const QString& file) {
    const CsvTable sites = readTable(sitesCsv);
    const CsvTable modules = readTable(modulesCsv);
    const CsvTable inverters = readTable(invertersCsv);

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
        for (const Table* table : juv::schema::kTables) {
            execStatement(db, juv::schema::createStatement(*table));
        }
        insertRows(db, juv::schema::kSites, sites, siteSources());
        insertRows(db, juv::schema::kModules, modules, kModuleSources);
        insertRows(db, juv::schema::kInverters, inverters, {},
                   [&](std::size_t row) { return inverterPicture(inverters, row); });
        execStatement(db, "COMMIT");
        // Not needed by the program, but they keep the start-up lists and lookups quick.
        for (const Table* table : juv::schema::kTables) {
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
    std::printf("%lld sites, %lld modules, %lld inverter models\n",
                static_cast<long long>(sites.rows.size()),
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
    const QStringList args = QGuiApplication::arguments();
    if (args.size() != 5) {
        std::fprintf(stderr,
                     "usage: juv-build-catalogue SITES.csv MODULES.csv INVERTERS.csv "
                     "OUTPUT.sqlite\n");
        return 2;
    }
    const std::filesystem::path output = args[4].toStdString();
    std::filesystem::path partial = output;
    partial += ".part";
    std::error_code ignored;
    std::filesystem::remove(partial, ignored);
    try {
        build(args[1], args[2], args[3], QString::fromStdString(partial.string()));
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
