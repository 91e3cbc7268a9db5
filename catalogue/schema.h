// The tables of the catalogue, declared once: each table's name, its columns in
// order and what each column holds. The SQLite catalogue builds its statements from
// this, the seed builder its tables and inserts, the tests their catalogue files.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace juv::schema {

enum class Kind {
    Text,     // any characters ("～", "℃", "≤" included)
    Decimal,  // a number in plain decimal notation with "." ("450", "3.3", "-0.33")
    Whole,    // a whole number, no decimal part ("200")
    Blob,     // bytes: the inverter picture, one JPEG file as an encoder writes it
};

struct Column {
    std::string_view name;
    Kind kind;
    // A number the store keeps as the text that was written ("3.30" stays "3.30"): the
    // inverter's data sheet is shown as stored. Other numbers may be stored as numbers.
    bool keepsText = false;

    bool isNumber() const { return kind == Kind::Decimal || kind == Kind::Whole; }
};

struct Table {
    std::string_view name;
    std::span<const Column> columns;
    std::span<const std::string_view> key;  // the columns that name a row
    // Columns a catalogue may lack, any of them: the table is made with them, and what a
    // store holds of them is read, copied and checked; what it lacks reads as null.
    std::span<const Column> optionalColumns = {};

    // The column of that name; throws std::out_of_range for a name the table lacks.
    const Column& column(std::string_view wanted) const;
    std::size_t index(std::string_view wanted) const;
};

extern const Table kSites;      // country_info: one row per site
extern const Table kModules;    // panel_info: one row per PV module
extern const Table kInverters;  // inverter_info: one row per inverter model

inline constexpr const Table* kTables[] = {&kSites, &kModules, &kInverters};

// Tables beyond the three that the seed catalogue holds. The program works without them:
// a catalogue without the grid has no site by coordinates, one without positions names
// no nearest city.
extern const Table kGrid;       // irradiation_grid: the monthly irradiation of each 1° cell
extern const Table kPositions;  // site_position: latitude and longitude of each site
inline constexpr const Table* kOptionalTables[] = {&kGrid, &kPositions};

// The optional columns of country_info: the site's mean air temperature of each calendar
// month [degC], temp_jan .. temp_dec, January first.
extern const std::span<const Column> kSiteTemperatures;

// The grid's extent: cells of 1° × 1°, named by their lower-left corner.
inline constexpr int kGridLatitudes = 180;   // -90 .. 89
inline constexpr int kGridLongitudes = 360;  // -180 .. 179
inline constexpr int kGridCells = kGridLatitudes * kGridLongitudes;

// --- SQL text built from the declaration ---------------------------------------------

// "a, b, c" for the columns.
std::string columnList(std::span<const Column> columns);
// "INSERT INTO table (a, b) VALUES (?, ?)" for the columns, in their order.
std::string insertStatement(const Table& table, std::span<const Column> columns);
// "CREATE TABLE table (a TEXT, b REAL, ...)": SQLite types by kind, TEXT for a number
// that keeps its text; the declared columns, then the optional ones.
std::string createStatement(const Table& table);

// The engines a catalogue lives on.
enum class Engine { Sqlite, Postgres };

// The column that gives a PostgreSQL table its store order (SQLite has its rowid).
inline constexpr std::string_view kRowIdColumn = "row_id";

// Everything that makes an empty catalogue table on `engine`. On PostgreSQL that is the
// table with the identity column row_id first (rows keep the order they went in) and a
// unique constraint on the key of the tables the entry forms add to, so that two
// designers entering the same model at once get one row.
std::vector<std::string> createStatements(const Table& table, Engine engine);
// "ALTER TABLE table ADD COLUMN a REAL": adds one column, of the engine's type for it.
std::string addColumnStatement(const Table& table, const Column& column, Engine engine);
// The name of that unique constraint, "" for a table without one.
std::string uniqueKeyName(const Table& table);

}  // namespace juv::schema
