/*
 * Maps catalogue columns onto fields of module and inverter records through two constant tables of
 * member pointers, and converts rows both ways with them. A read walks a table, filling each text
 * and number member from the `ColumnText` callback, then hands the row rules a lookup that prefers
 * the numbers just converted and falls back to parsing the row. The column lists a store asks for
 * are built once from the same tables (or from the schema, for sites and grid) and kept in
 * function-local statics. A write walks the same tables in order, so a column's place in a written
 * row follows its place in the table.
 */
#include "catalogue/catalogue_rows.h"

#include <cmath>
#include <cstddef>
#include <string_view>

#include "catalogue/row_rules.h"
#include "engine/number_format.h"
#include "engine/ports.h"

namespace juv {

namespace {

using schema::Column;

// A field of a record that holds a column: its stored text, its number, or both (the
// inverter's data sheet keeps the text it shows beside the number it computes with).
template <class Record>
struct Field {
    std::string_view column;
    // Member that takes the column's stored text; null for a field kept only as a number.
    std::string Record::*text = nullptr;
    // Member that takes the number; when `text` is set too, the number is parsed from that same
    // text before it is stored.
    double Record::*number = nullptr;
    bool read = true;  // filled by the catalogue's read of the record
};

// Every entry sets a text or a number member, which `moduleRow` needs for each column. Entries
// with `read` false are still written by `moduleRow`, which walks all of them.
constexpr Field<TModuleData> kModuleFields[] = {
    {"product_name", &TModuleData::product_name},
    {"strings_type", &TModuleData::strings_type},
    {"power", nullptr, &TModuleData::power},
    {"MPP_V", nullptr, &TModuleData::MPP_V},
    {"mpp_i", nullptr, &TModuleData::mpp_i},
    {"kailu_V", nullptr, &TModuleData::kailu_V},
    {"duanlu_i", nullptr, &TModuleData::duanlu_i},
    // Written by the entry form, read by no calculation.
    {"panel_maxv", nullptr, &TModuleData::panel_maxv, false},
    {"efficient", nullptr, &TModuleData::efficient, false},
    {"area", nullptr, &TModuleData::area},
    {"material", &TModuleData::material, nullptr, false},
    {"kailu_kx", nullptr, &TModuleData::kailu_kx},
    {"duanlu_dx", nullptr, &TModuleData::duanlu_dx, false},
    {"mpp_mx", nullptr, &TModuleData::mpp_mx},
    {"i_mx", nullptr, &TModuleData::i_mx, false},
};

using I = TInverterData;
// Every entry has a text member: `inverterRow` writes that text for each non-blob column. Entries
// that also name a number get the parsed value on read.
constexpr Field<I> kInverterFields[] = {
    {"inverter_type", &I::inverter_type},
    {"work_temp", &I::work_temp},
    {"protect_grade", &I::protect_grade},
    {"noise_grade", &I::noise_grade},
    {"pinterface", &I::pinterface},
    {"geli_type", &I::geli_type},
    {"ssize", &I::ssize},
    {"weight", &I::weight},
    {"power_erding", &I::power_erding},
    {"power_DC_MAX", &I::power_DC_MAX, &I::power_DC_MAX_value},
    {"max_v", &I::max_v, &I::max_v_value},
    {"MPP_min", &I::MPP_min, &I::MPP_min_value},
    {"mpp_range", &I::mpp_range},
    {"input_maxI", &I::input_maxI, &I::input_maxI_value},
    {"wire_type", &I::wire_type},
    {"output_ACpower", &I::output_ACpower, &I::output_ACpower_value},
    // The inverter page derives its own maximum from output_ACpower.
    {"output_ACpower_max", &I::output_ACpower_max, nullptr, false},
    {"range_v", &I::range_v},
    {"range_hz", &I::range_hz},
    {"zongxiebo", &I::zongxiebo},
    {"factor_power", &I::factor_power},
    {"xiaolv_max", &I::xiaolv_max},
    {"xiaolv_ouzhou", &I::xiaolv_ouzhou},
    {"xiaolv_erding", &I::xiaolv_erding, &I::xiaolv_erding_value},
    {"xiaolv_zuida", &I::xiaolv_zuida, &I::xiaolv_zuida_value},
    {"pic", &I::pic},
};

// Keeps the order of `fields`, skipping those with `read` false: for the module table that leaves
// ten of its fifteen columns.
template <class Record, std::size_t N>
std::vector<const Column*> readColumnsOf(const schema::Table& table,
                                         const Field<Record> (&fields)[N]) {
    std::vector<const Column*> columns;
    for (const Field<Record>& field : fields) {
        if (field.read) columns.push_back(&table.column(field.column));
    }
    return columns;
}

// Reads the fields of the record, then refuses a row that cannot exist. The rules read
// the numbers just converted into the record (the columns the rules name are all read),
// so no text is parsed twice.
template <class Record, std::size_t N>
void readRecord(const schema::Table& table, const Field<Record> (&fields)[N], const ColumnText& row,
                const ColumnNumber& number, Record& record) {
    // The record is a local of `readModule` or `readInverter`, so a throw here or from the rules
    // below leaves no half-filled record with the caller.
    for (const Field<Record>& field : fields) {
        if (!field.read) continue;
        const Column& column = table.column(field.column);
        // The text is fetched once: its number is parsed from it, and only then is it moved into
        // the record.
        if (field.text != nullptr) {
            std::string text = row(column);
            if (field.number != nullptr) record.*field.number = numberOf(column, text);
            record.*field.text = std::move(text);
        } else if (field.number != nullptr) {
            record.*field.number = number(column);
        }
    }
    // Columns are matched by name. A rule column outside the field table is parsed from the row;
    // if that parse fails, the rule gets nullopt instead of an exception.
    refuseImpossibleNumbers(table, [&](const Column& column) -> std::optional<double> {
        for (const Field<Record>& field : fields) {
            if (field.read && field.number != nullptr && field.column == column.name)
                return record.*field.number;
        }
        try {
            return numberOf(column, row(column));
        } catch (const CatalogueError&) {
            return std::nullopt;
        }
    });
}

// The returned function keeps a reference to `row`, so it is usable only while that row lives, as
// it does within the calls below.
ColumnNumber parsedFrom(const ColumnText& row) {
    return [&row](const Column& column) { return numberOf(column, row(column)); };
}

// NaN or an infinity throws, naming the column, so no such text ever reaches an insert.
std::string numberText(const Column& column, double value) {
    if (!std::isfinite(value)) {
        throw CatalogueError("catalogue: " + std::string(column.name) + " is not a finite number");
    }
    return formatPlainDecimal(value);
}

}  // namespace

// Takes every column of the sites table from "height" to the end. `readSite` relies on this order:
// index 0 is height, 1 is latitude, and 2 onwards are the months.
std::span<const Column* const> siteReadColumns() {
    static const std::vector<const Column*> columns = [] {
        std::vector<const Column*> list;
        for (std::size_t i = schema::kSites.index("height"); i < schema::kSites.columns.size();
             ++i) {
            list.push_back(&schema::kSites.columns[i]);
        }
        return list;
    }();
    return columns;
}

// Every grid column in table order. `readGridMonths` reads twelve of them starting at "jan".
std::span<const Column* const> gridReadColumns() {
    static const std::vector<const Column*> columns = [] {
        std::vector<const Column*> list;
        for (const Column& column : schema::kGrid.columns) list.push_back(&column);
        return list;
    }();
    return columns;
}

std::span<const Column* const> moduleReadColumns() {
    static const std::vector<const Column*> columns =
        readColumnsOf(schema::kModules, kModuleFields);
    return columns;
}

std::span<const Column* const> inverterReadColumns() {
    static const std::vector<const Column*> columns =
        readColumnsOf(schema::kInverters, kInverterFields);
    return columns;
}

void readSite(const ColumnText& row, TSiteClimate& site) {
    // A site that cannot exist is refused before anything is assigned: the site in use stays.
    refuseImpossible(schema::kSites, row);
    const std::span<const Column* const> columns = siteReadColumns();
    const auto value = [&](std::size_t i) { return numberOf(*columns[i], row(*columns[i])); };
    // The cast drops any fraction toward zero: a height of 12.7 becomes 12.
    site.height = static_cast<int>(value(0));
    site.latitude = value(1);
    for (std::size_t month = 0; month < site.monthly.size(); ++month) {
        // Month m reads list index 2 + m, so January is index 2 and December index 13.
        site.monthly[month] = value(2 + month);
    }
    site.ownTemperatures = readSiteTemperatures(row);
}

std::optional<std::array<double, 12>> readSiteTemperatures(const ColumnText& row) {
    std::array<double, 12> months{};
    for (std::size_t month = 0; month < months.size(); ++month) {
        const Column& column = schema::kSiteTemperatures[month];
        const std::string text = row(column);
        // One empty or faulty month discards all twelve. The fault check runs before `numberOf`
        // sees the text.
        if (text.empty() || temperatureFault(column.name, text)) return std::nullopt;
        months[month] = numberOf(column, text);
    }
    return months;
}

std::array<double, 12> readGridMonths(const ColumnText& row) {
    refuseImpossible(schema::kGrid, row);
    std::array<double, 12> months{};
    // The twelve months are taken as twelve consecutive columns starting at "jan".
    const std::size_t first = schema::kGrid.index("jan");
    for (std::size_t month = 0; month < months.size(); ++month) {
        const Column& column = schema::kGrid.columns[first + month];
        months[month] = numberOf(column, row(column));
    }
    return months;
}

// Parses each number from the row's own text.
TModuleData readModule(const ColumnText& row) { return readModule(row, parsedFrom(row)); }

TModuleData readModule(const ColumnText& row, const ColumnNumber& number) {
    TModuleData module;
    readRecord(schema::kModules, kModuleFields, row, number, module);
    return module;
}

TInverterData readInverter(const ColumnText& row) {
    TInverterData inverter;
    readRecord(schema::kInverters, kInverterFields, row, parsedFrom(row), inverter);
    return inverter;
}

std::vector<ColumnValue> moduleRow(const TModuleData& module) {
    std::vector<ColumnValue> row;
    for (const Field<TModuleData>& field : kModuleFields) {
        const Column& column = schema::kModules.column(field.column);
        // Text fields are written as stored. Number-only fields go through `numberText`, which
        // throws for a value that is not finite.
        row.push_back({&column, field.text != nullptr ? module.*field.text
                                                      : numberText(column, module.*field.number)});
    }
    return row;
}

std::vector<ColumnValue> inverterRow(const TInverterData& inverter) {
    std::vector<ColumnValue> row;
    for (const Field<TInverterData>& field : kInverterFields) {
        const Column& column = schema::kInverters.column(field.column);
        // A blob column is left out, so the row holds every other column of the table.
        if (column.kind == schema::Kind::Blob) continue;  // stored in a step of its own
        row.push_back({&column, inverter.*field.text});
    }
    return row;
}

}  // namespace juv
