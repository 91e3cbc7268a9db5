#include "catalogue/sql_catalogue.h"

#include <QByteArray>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

#include <array>
#include <atomic>
#include <cmath>
#include <utility>

#include "catalogue/stored_text.h"

namespace juv {

namespace {

// Every statement is a fixed text; values only ever arrive as bound parameters.
// "= ? COLLATE BINARY" keeps the comparison exact even in a file whose columns were
// declared NOCASE, and still lets SQLite use a plain index on the column.

constexpr const char* kListCountries =
    "SELECT country FROM country_info ORDER BY country COLLATE BINARY";
constexpr const char* kListCities =
    "SELECT city FROM country_info WHERE country = ? COLLATE BINARY ORDER BY rowid";
constexpr const char* kLoadSite =
    "SELECT height, latitude, jan, feb, mar, apr, may, jun, jul, aug, sep, oct, nov, dec "
    "FROM country_info WHERE country = ? COLLATE BINARY AND city = ? COLLATE BINARY "
    "ORDER BY rowid LIMIT 1";
constexpr const char* kListModuleMakers =
    "SELECT product_name FROM panel_info ORDER BY product_name COLLATE BINARY";
constexpr const char* kListModuleTypes =
    "SELECT strings_type FROM panel_info WHERE product_name = ? COLLATE BINARY "
    "ORDER BY rowid";
constexpr const char* kLoadModule =
    "SELECT product_name, strings_type, power, duanlu_i, kailu_V, MPP_V, area, kailu_kx, "
    "mpp_mx, mpp_i FROM panel_info "
    "WHERE product_name = ? COLLATE BINARY AND strings_type = ? COLLATE BINARY ORDER BY rowid";
constexpr const char* kModuleExists =
    "SELECT 1 FROM panel_info "
    "WHERE product_name = ? COLLATE BINARY AND strings_type = ? COLLATE BINARY LIMIT 1";
constexpr const char* kInsertModule =
    "INSERT INTO panel_info (product_name, strings_type, power, MPP_V, mpp_i, kailu_V, "
    "duanlu_i, panel_maxv, efficient, area, material, kailu_kx, duanlu_dx, mpp_mx, i_mx) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
constexpr const char* kLoadInverter =
    "SELECT inverter_type, work_temp, protect_grade, noise_grade, pinterface, geli_type, "
    "ssize, weight, power_erding, power_DC_MAX, max_v, MPP_min, mpp_range, input_maxI, "
    "wire_type, output_ACpower, range_v, range_hz, zongxiebo, factor_power, xiaolv_max, "
    "xiaolv_ouzhou, xiaolv_erding, xiaolv_zuida, pic FROM inverter_info "
    "WHERE inverter_type = ? COLLATE BINARY ORDER BY rowid LIMIT 1";
constexpr const char* kInverterExists =
    "SELECT 1 FROM inverter_info WHERE inverter_type = ? COLLATE BINARY LIMIT 1";
constexpr const char* kInsertInverter =
    "INSERT INTO inverter_info (inverter_type, work_temp, protect_grade, noise_grade, "
    "pinterface, geli_type, ssize, weight, power_erding, power_DC_MAX, max_v, MPP_min, "
    "mpp_range, input_maxI, wire_type, output_ACpower, output_ACpower_max, range_v, "
    "range_hz, zongxiebo, factor_power, xiaolv_max, xiaolv_ouzhou, xiaolv_erding, "
    "xiaolv_zuida) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
// Only the first row of the model, as a reader of the model would find it.
constexpr const char* kStoreInverterPicture =
    "UPDATE inverter_info SET pic = ? WHERE rowid = (SELECT rowid FROM inverter_info "
    "WHERE inverter_type = ? COLLATE BINARY ORDER BY rowid LIMIT 1)";

constexpr std::array<const char*, 12> kMonthColumns = {"jan", "feb", "mar", "apr", "may", "jun",
                                                       "jul", "aug", "sep", "oct", "nov", "dec"};

QString nextConnectionName() {
    static std::atomic<unsigned> counter{0};
    return QStringLiteral("juv-catalogue-%1").arg(counter.fetch_add(1));
}

QVariant bound(const std::string& text) { return QString::fromStdString(text); }

// Numbers go in as their plain text form: a TEXT column keeps "450" (not "450.0"),
// a numeric column turns it into the number.
QVariant bound(double value, const char* column) {
    if (!std::isfinite(value)) {
        throw CatalogueError(std::string("catalogue: ") + column + " is not a finite number");
    }
    return QString::fromStdString(plainDecimal(value));
}

[[noreturn]] void fail(const std::string& what, const QSqlError& error) {
    throw CatalogueError("catalogue: " + what + ": " + error.text().toStdString());
}

// A step that fails half-way through a result ends the walk like the last row does;
// only the query's error tells them apart.
void checkWalkEnded(const QSqlQuery& query) {
    if (query.lastError().isValid()) fail("reading rows failed", query.lastError());
}

std::string text(const QSqlQuery& query, int index) { return storedText(query.value(index)); }

double decimal(const QSqlQuery& query, int index, const char* column) {
    const std::string value = text(query, index);
    const auto number = decimalFromText(value);
    if (!number) {
        throw CatalogueError(std::string("catalogue: ") + column + " \"" + value +
                             "\" is not a number");
    }
    return *number;
}

int whole(const QSqlQuery& query, int index, const char* column) {
    const std::string value = text(query, index);
    const auto number = wholeFromText(value);
    if (!number) {
        throw CatalogueError(std::string("catalogue: ") + column + " \"" + value +
                             "\" is not a whole number");
    }
    return *number;
}

}  // namespace

SqlCatalogue::SqlCatalogue(QString file)
    : file_(std::move(file)), connectionName_(nextConnectionName()) {}

SqlCatalogue::~SqlCatalogue() {
    if (!database_.isValid()) return;
    database_.close();
    // removeDatabase wants no handle of the connection left alive.
    database_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(connectionName_);
}

QSqlDatabase& SqlCatalogue::connection() {
    if (database_.isOpen()) return database_;
    // SQLite would quietly create an empty catalogue; a missing one is a failure.
    const QFileInfo info(file_);
    if (!info.isFile()) {
        throw CatalogueError("catalogue: file not found: " + file_.toStdString());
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
    database_.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"));
    if (!database_.open()) fail("cannot open " + file_.toStdString(), database_.lastError());
    return database_;
}

QSqlQuery SqlCatalogue::run(const char* statement, std::initializer_list<QVariant> values) {
    QSqlQuery query(connection());
    query.setForwardOnly(true);
    if (!query.prepare(QString::fromLatin1(statement))) {
        fail("statement refused", query.lastError());
    }
    for (const QVariant& value : values) query.addBindValue(value);
    if (!query.exec()) fail("statement failed", query.lastError());
    return query;
}

std::vector<std::string> SqlCatalogue::textColumn(const char* statement,
                                                  std::initializer_list<QVariant> values) {
    QSqlQuery query = run(statement, values);
    std::vector<std::string> result;
    while (query.next()) result.push_back(text(query, 0));
    checkWalkEnded(query);
    return result;
}

std::vector<std::string> SqlCatalogue::ListCountries() { return textColumn(kListCountries, {}); }

std::vector<std::string> SqlCatalogue::ListCities(const std::string& country) {
    return textColumn(kListCities, {bound(country)});
}

bool SqlCatalogue::LoadSite(const std::string& country, const std::string& city,
                            TSiteClimate& site) {
    QSqlQuery query = run(kLoadSite, {bound(country), bound(city)});
    if (!query.next()) {
        checkWalkEnded(query);
        return false;
    }
    // Straight into the record, in column order: a value that does not convert leaves
    // the fields before it assigned.
    site.height = whole(query, 0, "height");
    site.latitude = decimal(query, 1, "latitude");
    for (std::size_t month = 0; month < kMonthColumns.size(); ++month) {
        site.monthly[month] = decimal(query, 2 + static_cast<int>(month), kMonthColumns[month]);
    }
    return true;
}

std::vector<std::string> SqlCatalogue::ListModuleMakers() {
    return textColumn(kListModuleMakers, {});
}

std::vector<std::string> SqlCatalogue::ListModuleTypes(const std::string& maker) {
    return textColumn(kListModuleTypes, {bound(maker)});
}

std::optional<TModuleData> SqlCatalogue::LoadModule(const std::string& maker,
                                                    const std::string& type) {
    QSqlQuery query = run(kLoadModule, {bound(maker), bound(type)});
    // Every matching row is converted in turn; the last one read stays.
    std::optional<TModuleData> result;
    while (query.next()) {
        TModuleData& module = result ? *result : result.emplace();
        module.product_name = text(query, 0);
        module.strings_type = text(query, 1);
        module.power = decimal(query, 2, "power");
        module.duanlu_i = decimal(query, 3, "duanlu_i");
        module.kailu_V = decimal(query, 4, "kailu_V");
        module.MPP_V = decimal(query, 5, "MPP_V");
        module.area = decimal(query, 6, "area");
        module.kailu_kx = decimal(query, 7, "kailu_kx");
        module.mpp_mx = decimal(query, 8, "mpp_mx");
        module.mpp_i = decimal(query, 9, "mpp_i");
    }
    checkWalkEnded(query);
    return result;
}

std::optional<TInverterData> SqlCatalogue::LoadInverter(const std::string& model) {
    QSqlQuery query = run(kLoadInverter, {bound(model)});
    if (!query.next()) {
        checkWalkEnded(query);
        return std::nullopt;
    }
    TInverterData inverter;
    std::string* const texts[] = {
        &inverter.inverter_type,  &inverter.work_temp,     &inverter.protect_grade,
        &inverter.noise_grade,    &inverter.pinterface,    &inverter.geli_type,
        &inverter.ssize,          &inverter.weight,        &inverter.power_erding,
        &inverter.power_DC_MAX,   &inverter.max_v,         &inverter.MPP_min,
        &inverter.mpp_range,      &inverter.input_maxI,    &inverter.wire_type,
        &inverter.output_ACpower, &inverter.range_v,       &inverter.range_hz,
        &inverter.zongxiebo,      &inverter.factor_power,  &inverter.xiaolv_max,
        &inverter.xiaolv_ouzhou,  &inverter.xiaolv_erding, &inverter.xiaolv_zuida};
    int index = 0;
    for (std::string* field : texts) *field = text(query, index++);
    const QVariant pic = query.value(index);
    if (!pic.isNull()) {
        const QByteArray bytes = pic.toByteArray();
        inverter.pic.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    }
    inverter.power_DC_MAX_value = decimal(query, 9, "power_DC_MAX");
    inverter.max_v_value = decimal(query, 10, "max_v");
    inverter.MPP_min_value = decimal(query, 11, "MPP_min");
    inverter.input_maxI_value = decimal(query, 13, "input_maxI");
    inverter.output_ACpower_value = decimal(query, 15, "output_ACpower");
    inverter.xiaolv_erding_value = decimal(query, 22, "xiaolv_erding");
    inverter.xiaolv_zuida_value = decimal(query, 23, "xiaolv_zuida");
    return inverter;
}

bool SqlCatalogue::InverterExists(const std::string& model) {
    QSqlQuery query = run(kInverterExists, {bound(model)});
    const bool found = query.next();
    checkWalkEnded(query);
    return found;
}

void SqlCatalogue::InsertInverter(const TInverterData& inverter) {
    // pic stays null; the entry form stores the picture afterwards.
    run(kInsertInverter, {bound(inverter.inverter_type),
                          bound(inverter.work_temp),
                          bound(inverter.protect_grade),
                          bound(inverter.noise_grade),
                          bound(inverter.pinterface),
                          bound(inverter.geli_type),
                          bound(inverter.ssize),
                          bound(inverter.weight),
                          bound(inverter.power_erding),
                          bound(inverter.power_DC_MAX),
                          bound(inverter.max_v),
                          bound(inverter.MPP_min),
                          bound(inverter.mpp_range),
                          bound(inverter.input_maxI),
                          bound(inverter.wire_type),
                          bound(inverter.output_ACpower),
                          bound(inverter.output_ACpower_max),
                          bound(inverter.range_v),
                          bound(inverter.range_hz),
                          bound(inverter.zongxiebo),
                          bound(inverter.factor_power),
                          bound(inverter.xiaolv_max),
                          bound(inverter.xiaolv_ouzhou),
                          bound(inverter.xiaolv_erding),
                          bound(inverter.xiaolv_zuida)});
}

bool SqlCatalogue::StoreInverterPicture(const std::string& model, const std::string& jpeg) {
    // No bytes is no picture: stored as null, as a model that never had one.
    const QVariant pic = jpeg.empty() ? QVariant(QMetaType::fromType<QByteArray>())
                                      : QVariant(QByteArray(jpeg.data(), qsizetype(jpeg.size())));
    const QSqlQuery query = run(kStoreInverterPicture, {pic, bound(model)});
    return query.numRowsAffected() > 0;
}

bool SqlCatalogue::ModuleExists(const std::string& maker, const std::string& type) {
    QSqlQuery query = run(kModuleExists, {bound(maker), bound(type)});
    const bool found = query.next();
    checkWalkEnded(query);
    return found;
}

void SqlCatalogue::InsertModule(const TModuleData& module) {
    run(kInsertModule,
        {bound(module.product_name), bound(module.strings_type), bound(module.power, "power"),
         bound(module.MPP_V, "MPP_V"), bound(module.mpp_i, "mpp_i"),
         bound(module.kailu_V, "kailu_V"), bound(module.duanlu_i, "duanlu_i"),
         bound(module.panel_maxv, "panel_maxv"), bound(module.efficient, "efficient"),
         bound(module.area, "area"), bound(module.material), bound(module.kailu_kx, "kailu_kx"),
         bound(module.duanlu_dx, "duanlu_dx"), bound(module.mpp_mx, "mpp_mx"),
         bound(module.i_mx, "i_mx")});
}

}  // namespace juv
