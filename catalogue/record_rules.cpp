/*
 * Judges a record the program holds as a read of its stored row would judge it. Each function
 * builds the column values the record would be stored as, wraps them in a ColumnText lookup, and
 * passes that lookup to rowFaults or readFaults, which parse the texts again.
 */
#include "catalogue/record_rules.h"

#include <cmath>
#include <cstddef>

#include "catalogue/catalogue_rows.h"
#include "engine/number_format.h"
#include "engine/ports.h"

namespace juv {

namespace {

using schema::Column;

// A column missing from `values` reads as an empty string. The lambda holds `values` by reference,
// so the lookup is valid only while that vector lives; each caller below uses it within the same
// return statement.
ColumnText textsOf(const std::vector<ColumnValue>& values) {
    return [&values](const Column& column) {
        for (const ColumnValue& value : values) {
            if (value.column == &column) return value.text;
        }
        return std::string();
    };
}

}  // namespace

std::vector<std::string> moduleFaults(const TModuleData& module) {
    std::vector<ColumnValue> values;
    // moduleRow throws CatalogueError for a number that is not finite; its message becomes the
    // only fault returned, and no row rule runs.
    try {
        values = moduleRow(module);
    } catch (const CatalogueError& e) {
        return {e.what()};
    }
    return rowFaults(schema::kModules, textsOf(values));
}

std::vector<std::string> inverterFaults(const TInverterData& inverter) {
    const std::vector<ColumnValue> values = inverterRow(inverter);
    return rowFaults(schema::kInverters, textsOf(values));
}

std::vector<std::string> siteFaults(const TSiteClimate& site) {
    std::vector<ColumnValue> values;
    values.push_back({&schema::kSites.column("height"), std::to_string(site.height)});
    // Index 0 is the latitude and 1 to 12 are the months, in the schema's order (latitude, then
    // jan .. dec), so latitude's index plus i names each column in turn. The first NaN or infinity
    // ends the check with a single fault.
    for (std::size_t i = 0; i < 13; ++i) {
        const double value = i == 0 ? site.latitude : site.monthly[i - 1];
        if (!std::isfinite(value)) return {"a value is not a finite number"};
        values.push_back({&schema::kSites.columns[schema::kSites.index("latitude") + i],
                          formatPlainDecimal(value)});
    }
    return rowFaults(schema::kSites, textsOf(values));
}

std::vector<RowFault> moduleReadFaults(const TModuleData& module) {
    const std::vector<ColumnValue> values = moduleRow(module);
    return readFaults(schema::kModules, textsOf(values));
}

std::vector<RowFault> inverterReadFaults(const TInverterData& inverter) {
    const std::vector<ColumnValue> values = inverterRow(inverter);
    return readFaults(schema::kInverters, textsOf(values));
}

}  // namespace juv
