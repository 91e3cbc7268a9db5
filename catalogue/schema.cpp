/*
 * Defines the catalogue's tables as constant column arrays and builds the SQL that creates,
 * extends and fills them for SQLite or PostgreSQL. Each Table joins a name, its columns, the names
 * of its key columns and, for sites, optional temperature columns. The row rules tell tables apart
 * by address, so the constants defined here must be the ones every caller uses. createStatement
 * and createStatements emit the main columns and then the optional ones in array order, so that
 * order is the column order of every table they create.
 */
#include "catalogue/schema.h"

#include <stdexcept>
#include <string>

namespace juv::schema {

namespace {

// The order here matters. siteFaults reaches the months as latitude's index plus 1 to 12, and the
// row rules take every column from jan to the end as a month.
constexpr Column kSiteColumns[] = {
    {"country", Kind::Text},
    {"city", Kind::Text},
    {"height", Kind::Whole},
    {"latitude", Kind::Decimal},  // degrees, north positive
    // Surface radiation of each month, January first.
    {"jan", Kind::Decimal},
    {"feb", Kind::Decimal},
    {"mar", Kind::Decimal},
    {"apr", Kind::Decimal},
    {"may", Kind::Decimal},
    {"jun", Kind::Decimal},
    {"jul", Kind::Decimal},
    {"aug", Kind::Decimal},
    {"sep", Kind::Decimal},
    {"oct", Kind::Decimal},
    {"nov", Kind::Decimal},
    {"dec", Kind::Decimal},
};
// Also serves as the key of kPositions, so a position row is found by the same country and city as
// its site.
constexpr std::string_view kSiteKey[] = {"country", "city"};
// The site's own mean air temperature of each calendar month [degC]; optional.
constexpr Column kSiteTemperatureColumns[] = {
    {"temp_jan", Kind::Decimal}, {"temp_feb", Kind::Decimal}, {"temp_mar", Kind::Decimal},
    {"temp_apr", Kind::Decimal}, {"temp_may", Kind::Decimal}, {"temp_jun", Kind::Decimal},
    {"temp_jul", Kind::Decimal}, {"temp_aug", Kind::Decimal}, {"temp_sep", Kind::Decimal},
    {"temp_oct", Kind::Decimal}, {"temp_nov", Kind::Decimal}, {"temp_dec", Kind::Decimal},
};

// The 1 degree irradiation grid: one row per cell, named by its lower-left corner
// (latitude -90 .. 89, longitude -180 .. 179), with the same monthly sums as a site.
constexpr Column kGridColumns[] = {
    {"lat", Kind::Whole},   {"lon", Kind::Whole},   {"jan", Kind::Decimal}, {"feb", Kind::Decimal},
    {"mar", Kind::Decimal}, {"apr", Kind::Decimal}, {"may", Kind::Decimal}, {"jun", Kind::Decimal},
    {"jul", Kind::Decimal}, {"aug", Kind::Decimal}, {"sep", Kind::Decimal}, {"oct", Kind::Decimal},
    {"nov", Kind::Decimal}, {"dec", Kind::Decimal},
};
constexpr std::string_view kGridKey[] = {"lat", "lon"};

// Where the sites lie, for the nearest city of a point; a site may have none.
constexpr Column kPositionColumns[] = {
    {"country", Kind::Text},
    {"city", Kind::Text},
    {"latitude", Kind::Decimal},   // degrees, north positive
    {"longitude", Kind::Decimal},  // degrees, east positive
};

constexpr Column kModuleColumns[] = {
    {"product_name", Kind::Text}, {"strings_type", Kind::Text},  {"power", Kind::Decimal},
    {"MPP_V", Kind::Decimal},     {"mpp_i", Kind::Decimal},      {"kailu_V", Kind::Decimal},
    {"duanlu_i", Kind::Decimal},  {"panel_maxv", Kind::Decimal}, {"efficient", Kind::Decimal},
    {"area", Kind::Decimal},      {"material", Kind::Text},      {"kailu_kx", Kind::Decimal},
    {"duanlu_dx", Kind::Decimal}, {"mpp_mx", Kind::Decimal},     {"i_mx", Kind::Decimal},
};
constexpr std::string_view kModuleKey[] = {"product_name", "strings_type"};

// The third field, keepsText, makes a number column be created as text on both engines whatever
// its kind. The row rules still require only the columns they compute with to parse.
constexpr Column kInverterColumns[] = {
    {"inverter_type", Kind::Text},
    {"work_temp", Kind::Text},
    {"protect_grade", Kind::Text},
    {"noise_grade", Kind::Text},
    {"pinterface", Kind::Text},
    {"geli_type", Kind::Text},
    {"ssize", Kind::Text},
    {"weight", Kind::Text},
    {"power_erding", Kind::Decimal, true},
    {"power_DC_MAX", Kind::Decimal, true},
    {"max_v", Kind::Decimal, true},
    {"MPP_min", Kind::Whole, true},
    {"mpp_range", Kind::Text},
    {"input_maxI", Kind::Decimal, true},
    {"wire_type", Kind::Text},
    {"output_ACpower", Kind::Decimal, true},
    {"output_ACpower_max", Kind::Decimal, true},
    {"range_v", Kind::Text},
    {"range_hz", Kind::Text},
    {"zongxiebo", Kind::Text},
    {"factor_power", Kind::Text},
    {"xiaolv_max", Kind::Text},  // a percentage text ending in "%"
    {"xiaolv_ouzhou", Kind::Text},
    {"xiaolv_erding", Kind::Decimal, true},  // the European efficiency as a fraction
    {"xiaolv_zuida", Kind::Decimal, true},   // the maximum efficiency as a fraction
    {"pic", Kind::Blob},
};
constexpr std::string_view kInverterKey[] = {"inverter_type"};

// keepsText takes precedence over kind, so MPP_min, a Whole column, is created as TEXT and not
// INTEGER. Text columns, and any kind the switch does not list, fall through to TEXT.
std::string_view sqliteType(const Column& column) {
    if (column.keepsText) return "TEXT";
    switch (column.kind) {
        case Kind::Decimal:
            return "REAL";
        case Kind::Whole:
            return "INTEGER";
        case Kind::Blob:
            return "BLOB";
        case Kind::Text:
            break;
    }
    return "TEXT";
}

std::string_view postgresType(const Column& column) {
    if (column.keepsText) return "text";
    switch (column.kind) {
        case Kind::Decimal:
            return "double precision";
        case Kind::Whole:
            return "integer";
        case Kind::Blob:
            return "bytea";
        case Kind::Text:
            break;
    }
    return "text";
}

}  // namespace

// The temperature columns are given as optionalColumns, so table creation includes them but loops
// over `columns` do not. kSiteTemperatures views the same array.
const Table kSites{"country_info", kSiteColumns, kSiteKey, kSiteTemperatureColumns};
const std::span<const Column> kSiteTemperatures = kSiteTemperatureColumns;
const Table kModules{"panel_info", kModuleColumns, kModuleKey};
const Table kInverters{"inverter_info", kInverterColumns, kInverterKey};
const Table kGrid{"irradiation_grid", kGridColumns, kGridKey};
const Table kPositions{"site_position", kPositionColumns, kSiteKey};

// A linear search that returns the first match. A missing name throws std::out_of_range naming
// both the table and the column.
std::size_t Table::index(std::string_view column) const {
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].name == column) return i;
    }
    throw std::out_of_range("catalogue: table " + std::string(name) + " has no column " +
                            std::string(column));
}

// Returns a reference into a static array that lives as long as the program, so comparing column
// addresses, as RowFault::other needs, gives stable results.
const Column& Table::column(std::string_view wanted) const { return columns[index(wanted)]; }

std::string columnList(std::span<const Column> columns) {
    std::string list;
    for (const Column& column : columns) {
        if (!list.empty()) list += ", ";
        list += column.name;
    }
    return list;
}

std::string insertStatement(const Table& table, std::span<const Column> columns) {
    std::string marks;
    // Example: three columns give "?, ?, ?".
    for (std::size_t i = 0; i < columns.size(); ++i) marks += i == 0 ? "?" : ", ?";
    return "INSERT INTO " + std::string(table.name) + " (" + columnList(columns) + ") VALUES (" +
           marks + ")";
}

std::string createStatement(const Table& table) {
    std::string columns;
    // The main columns come first and the optional ones after, all in one comma-separated list.
    for (const std::span<const Column> part : {table.columns, table.optionalColumns}) {
        for (const Column& column : part) {
            if (!columns.empty()) columns += ", ";
            columns.append(column.name).append(" ").append(sqliteType(column));
        }
    }
    return "CREATE TABLE " + std::string(table.name) + " (" + columns + ")";
}

std::string uniqueKeyName(const Table& table) {
    // Sites come from the seed only; repeated sites are part of what a catalogue may hold.
    if (&table == &kSites || &table == &kPositions) return {};
    return std::string(table.name) + "_key";
}

std::vector<std::string> createStatements(const Table& table, Engine engine) {
    std::string key;
    // Joins the key columns, giving for example "product_name, strings_type".
    for (const std::string_view column : table.key) {
        key += key.empty() ? "" : ", ";
        key += column;
    }
    // SQLite always gets a plain index, never a unique constraint, so it stores two rows with the
    // same key. The index takes the name <table>_key, the name PostgreSQL gives its unique
    // constraint.
    if (engine == Engine::Sqlite) {
        // The index keeps the start-up lists and lookups quick; no constraint, as before.
        return {createStatement(table), "CREATE INDEX " + std::string(table.name) + "_key ON " +
                                            std::string(table.name) + " (" + key + ")"};
    }
    // On PostgreSQL each table gets a generated identity column, named by kRowIdColumn, as its
    // primary key, placed before the schema's columns.
    std::string columns = std::string(kRowIdColumn) + " bigint GENERATED ALWAYS AS IDENTITY";
    for (const std::span<const Column> part : {table.columns, table.optionalColumns}) {
        for (const Column& column : part) {
            // Unquoted: PostgreSQL folds "MPP_V" to mpp_v in the table and in every statement
            // alike.
            columns.append(", ").append(column.name).append(" ").append(postgresType(column));
        }
    }
    std::vector<std::string> statements = {"CREATE TABLE " + std::string(table.name) + " (" +
                                           columns + ", PRIMARY KEY (" + std::string(kRowIdColumn) +
                                           "))"};
    const std::string unique = uniqueKeyName(table);
    // Sites and positions get a plain index. Every other table gets a unique constraint, so
    // PostgreSQL refuses a second module with the same product_name and strings_type.
    if (unique.empty()) {
        statements.push_back("CREATE INDEX " + std::string(table.name) + "_key ON " +
                             std::string(table.name) + " (" + key + ")");
    } else {
        statements.push_back("ALTER TABLE " + std::string(table.name) + " ADD CONSTRAINT " +
                             unique + " UNIQUE (" + key + ")");
    }
    return statements;
}

// Uses the same type mapping as table creation, so a column added later gets the type it would
// have had from the start.
std::string addColumnStatement(const Table& table, const Column& column, Engine engine) {
    return "ALTER TABLE " + std::string(table.name) + " ADD COLUMN " + std::string(column.name) +
           " " + std::string(engine == Engine::Sqlite ? sqliteType(column) : postgresType(column));
}

}  // namespace juv::schema
