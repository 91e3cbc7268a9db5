// juv-build-catalogue SITES.csv MODULES.csv INVERTERS.csv OUTPUT.sqlite
//
// Builds the seed catalogue that ships beside the executable. The file appears at
// OUTPUT only when it is complete: it is written under a temporary name and renamed.

#include <QGuiApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "catalogue/seed/csv_table.h"
#include "catalogue/seed/inverter_picture.h"
#include "catalogue/stored_text.h"

using namespace Qt::StringLiterals;

namespace {

using juv::seed::CsvTable;

// panel_info columns the module list has no source for.
constexpr double kDefaultPanelMaxV = 1000;  // [V], the common rating of crystalline modules
constexpr double kDefaultIMx = 0;           // [% per degC], MPP current taken as constant

class BuildError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Column types say what the seed holds; the program itself reads every column as text.
constexpr std::array<const char*, 8> kSchema = {
    "CREATE TABLE country_info (country TEXT, city TEXT, height INTEGER, latitude REAL, "
    "jan REAL, feb REAL, mar REAL, apr REAL, may REAL, jun REAL, jul REAL, aug REAL, "
    "sep REAL, oct REAL, nov REAL, dec REAL)",
    "CREATE TABLE panel_info (product_name TEXT, strings_type TEXT, power REAL, MPP_V REAL, "
    "mpp_i REAL, kailu_V REAL, duanlu_i REAL, panel_maxv REAL, efficient REAL, area REAL, "
    "material TEXT, kailu_kx REAL, duanlu_dx REAL, mpp_mx REAL, i_mx REAL)",
    // The data sheet is shown as stored, so its numbers stay text ("3.3", "0.955").
    "CREATE TABLE inverter_info (inverter_type TEXT, work_temp TEXT, protect_grade TEXT, "
    "noise_grade TEXT, pinterface TEXT, geli_type TEXT, ssize TEXT, weight TEXT, "
    "power_erding TEXT, power_DC_MAX TEXT, max_v TEXT, MPP_min TEXT, mpp_range TEXT, "
    "input_maxI TEXT, wire_type TEXT, output_ACpower TEXT, output_ACpower_max TEXT, "
    "range_v TEXT, range_hz TEXT, zongxiebo TEXT, factor_power TEXT, xiaolv_max TEXT, "
    "xiaolv_ouzhou TEXT, xiaolv_erding TEXT, xiaolv_zuida TEXT, pic BLOB)",
    // Not needed by the program, but they keep the start-up lists and lookups quick.
    "CREATE INDEX country_info_site ON country_info (country, city)",
    "CREATE INDEX panel_info_module ON panel_info (product_name, strings_type)",
    "CREATE INDEX inverter_info_model ON inverter_info (inverter_type)",
    "PRAGMA user_version = 1",
    "VACUUM",
};

std::string where(std::size_t row, const QString& column) {
    return "row " + std::to_string(row + 2) + ", " + column.toStdString();
}

double decimalField(const CsvTable& table, std::size_t row, const QString& column) {
    const QString& text = table.rows()[row][table.column(column)];
    const auto value = juv::decimalFromText(text.toStdString());
    if (!value) {
        throw BuildError(where(row, column) + ": \"" + text.toStdString() +
                         "\" is not a plain decimal number");
    }
    return *value;
}

int wholeField(const CsvTable& table, std::size_t row, const QString& column) {
    const QString& text = table.rows()[row][table.column(column)];
    const auto value = juv::wholeFromText(text.toStdString());
    if (!value) {
        throw BuildError(where(row, column) + ": \"" + text.toStdString() +
                         "\" is not a whole number");
    }
    return *value;
}

QString textField(const CsvTable& table, std::size_t row, const QString& column) {
    return table.rows()[row][table.column(column)];
}

void exec(QSqlQuery& query, const QString& what) {
    if (!query.exec()) {
        throw BuildError(what.toStdString() + ": " + query.lastError().text().toStdString());
    }
}

void execStatement(QSqlDatabase& db, const char* statement) {
    QSqlQuery query(db);
    if (!query.exec(QString::fromLatin1(statement))) {
        throw BuildError(std::string(statement) + ": " + query.lastError().text().toStdString());
    }
}

QSqlQuery prepared(QSqlDatabase& db, const char* statement) {
    QSqlQuery query(db);
    if (!query.prepare(QString::fromLatin1(statement))) {
        throw BuildError(std::string(statement) + ": " + query.lastError().text().toStdString());
    }
    return query;
}

void insertSites(QSqlDatabase& db, const CsvTable& sites) {
    QSqlQuery insert = prepared(
        db,
        "INSERT INTO country_info (country, city, height, latitude, jan, feb, mar, apr, may, "
        "jun, jul, aug, sep, oct, nov, dec) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const QStringList months = {u"jan"_s, u"feb"_s, u"mar"_s, u"apr"_s, u"may"_s, u"jun"_s,
                                u"jul"_s, u"aug"_s, u"sep"_s, u"oct"_s, u"nov"_s, u"dec"_s};
    for (std::size_t row = 0; row < sites.rows().size(); ++row) {
        insert.addBindValue(textField(sites, row, u"country"_s));
        insert.addBindValue(textField(sites, row, u"city"_s));
        insert.addBindValue(wholeField(sites, row, u"height_m"_s));
        insert.addBindValue(decimalField(sites, row, u"latitude"_s));
        // Monthly sums of global horizontal irradiation [kWh/m2 per month].
        for (const QString& month : months) {
            insert.addBindValue(decimalField(sites, row, u"ghi_"_s + month));
        }
        exec(insert, u"site "_s + textField(sites, row, u"city"_s));
    }
}

void insertModules(QSqlDatabase& db, const CsvTable& modules) {
    QSqlQuery insert = prepared(
        db,
        "INSERT INTO panel_info (product_name, strings_type, power, MPP_V, mpp_i, kailu_V, "
        "duanlu_i, panel_maxv, efficient, area, material, kailu_kx, duanlu_dx, mpp_mx, i_mx) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (std::size_t row = 0; row < modules.rows().size(); ++row) {
        insert.addBindValue(textField(modules, row, u"maker"_s));
        insert.addBindValue(textField(modules, row, u"module_type"_s));
        insert.addBindValue(decimalField(modules, row, u"peak_power_W"_s));
        insert.addBindValue(decimalField(modules, row, u"vmpp_V"_s));
        insert.addBindValue(decimalField(modules, row, u"impp_A"_s));
        insert.addBindValue(decimalField(modules, row, u"voc_V"_s));
        insert.addBindValue(decimalField(modules, row, u"isc_A"_s));
        insert.addBindValue(kDefaultPanelMaxV);
        insert.addBindValue(decimalField(modules, row, u"efficiency_pct"_s));
        insert.addBindValue(decimalField(modules, row, u"area_m2"_s));
        insert.addBindValue(textField(modules, row, u"cell_material"_s));
        insert.addBindValue(decimalField(modules, row, u"tc_voc_pct_per_K"_s));
        insert.addBindValue(decimalField(modules, row, u"tc_isc_pct_per_K"_s));
        insert.addBindValue(decimalField(modules, row, u"tc_vmpp_mV_per_K"_s));
        insert.addBindValue(kDefaultIMx);
        exec(insert, u"module "_s + textField(modules, row, u"module_type"_s));
    }
}

void insertInverters(QSqlDatabase& db, const CsvTable& inverters) {
    // Every column of the model list that the table has, taken as text.
    const QStringList textColumns = {
        u"inverter_type"_s,      u"work_temp"_s,    u"protect_grade"_s, u"noise_grade"_s,
        u"pinterface"_s,         u"geli_type"_s,    u"ssize"_s,         u"weight"_s,
        u"power_erding"_s,       u"power_DC_MAX"_s, u"max_v"_s,         u"MPP_min"_s,
        u"mpp_range"_s,          u"input_maxI"_s,   u"wire_type"_s,     u"output_ACpower"_s,
        u"output_ACpower_max"_s, u"range_v"_s,      u"range_hz"_s,      u"zongxiebo"_s,
        u"factor_power"_s,       u"xiaolv_max"_s,   u"xiaolv_ouzhou"_s, u"xiaolv_erding"_s,
        u"xiaolv_zuida"_s};
    // The numbers the program computes with must read back, or the model would fail to
    // load; MPP_min is a whole number of volts.
    const QStringList numberColumns = {
        u"power_erding"_s,   u"power_DC_MAX"_s,       u"max_v"_s,         u"input_maxI"_s,
        u"output_ACpower"_s, u"output_ACpower_max"_s, u"xiaolv_erding"_s, u"xiaolv_zuida"_s};
    QSqlQuery insert = prepared(
        db,
        "INSERT INTO inverter_info (inverter_type, work_temp, protect_grade, noise_grade, "
        "pinterface, geli_type, ssize, weight, power_erding, power_DC_MAX, max_v, MPP_min, "
        "mpp_range, input_maxI, wire_type, output_ACpower, output_ACpower_max, range_v, "
        "range_hz, zongxiebo, factor_power, xiaolv_max, xiaolv_ouzhou, xiaolv_erding, "
        "xiaolv_zuida, pic) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (std::size_t row = 0; row < inverters.rows().size(); ++row) {
        for (const QString& column : numberColumns) decimalField(inverters, row, column);
        wholeField(inverters, row, u"MPP_min"_s);
        for (const QString& column : textColumns) {
            insert.addBindValue(textField(inverters, row, column));
        }
        juv::seed::InverterPicture picture;
        try {
            picture = juv::seed::parsePictureColumn(textField(inverters, row, u"picture"_s));
        } catch (const std::invalid_argument& e) {
            throw BuildError(where(row, u"picture"_s) + ": " + e.what());
        }
        picture.model = textField(inverters, row, u"inverter_type"_s);
        picture.ratingKw = decimalField(inverters, row, u"output_ACpower"_s);
        // From 3 kW on the wall boxes have two MPP trackers, each with its DC pair.
        picture.dcInputs = picture.ratingKw >= 3 ? 2 : 1;
        insert.addBindValue(juv::seed::jpegBytes(juv::seed::drawInverter(picture)));
        exec(insert, u"inverter "_s + picture.model);
    }
}

void build(const QString& sitesCsv, const QString& modulesCsv, const QString& invertersCsv,
           const QString& file) {
    const CsvTable sites = CsvTable::read(sitesCsv);
    const CsvTable modules = CsvTable::read(modulesCsv);
    const CsvTable inverters = CsvTable::read(invertersCsv);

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
        for (std::size_t i = 0; i < 3; ++i) execStatement(db, kSchema[i]);
        insertSites(db, sites);
        insertModules(db, modules);
        insertInverters(db, inverters);
        execStatement(db, "COMMIT");
        for (std::size_t i = 3; i < kSchema.size(); ++i) execStatement(db, kSchema[i]);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    std::printf("%lld sites, %lld modules, %lld inverter models\n",
                static_cast<long long>(sites.rows().size()),
                static_cast<long long>(modules.rows().size()),
                static_cast<long long>(inverters.rows().size()));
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
        // Replaces an older catalogue in one step.
        std::filesystem::rename(partial, output);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "juv-build-catalogue: %s\n", e.what());
        std::filesystem::remove(partial, ignored);
        return 1;
    }
    return 0;
}
