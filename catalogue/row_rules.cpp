/*
 * Checks catalogue rows against the rules of their table. A row arrives either as texts, which
 * `parsed` turns into numbers only when a rule asks for one, or as numbers already read. The
 * Numbers helper looks up columns by name and appends one RowFault for each rule that fails.
 * `impossible` chooses the rule set by comparing the table's address with the schema's tables.
 * readFaults puts parse failures in front of those faults, and rowFaults appends what only the
 * check tool reports: module coefficient signs and site temperatures.
 */
#include "catalogue/row_rules.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/number_format.h"
#include "engine/ports.h"

namespace juv {

namespace {

using schema::Column;
using schema::Table;

std::string shown(double value) { return formatPlainDecimal(value); }

// The rules over the numbers of one row. A number that does not parse counts as absent:
// a rule that needs it says nothing (the conversion, or rowFaults, reports it).
class Numbers {
public:
    Numbers(const Table& table, const NumberOrNone& row, std::vector<RowFault>& faults)
        : table_(table), row_(row), faults_(faults) {}

    // Table::column throws std::out_of_range for a name the table lacks, so each rule set may name
    // only columns of its own table.
    std::optional<double> operator[](std::string_view name) const {
        return row_(table_.column(name));
    }

    void positive(std::string_view column, std::string_view what) {
        // The negated comparison also refuses a NaN, because every comparison with NaN is false.
        if (const auto v = (*this)[column]; v && !(*v > 0)) {
            fault(RowFault::Rule::NotAboveZero, column,
                  std::string(what) + " " + shown(*v) + " is not above 0");
        }
    }
    void notPositive(std::string_view column, std::string_view what) {
        if (const auto v = (*this)[column]; v && *v > 0) {
            fault(RowFault::Rule::UnexpectedSign, column,
                  std::string(what) + " " + shown(*v) + " should not be positive");
        }
    }
    void notNegative(std::string_view column, std::string_view what,
                     RowFault::Rule rule = RowFault::Rule::Negative) {
        if (const auto v = (*this)[column]; v && *v < 0) {
            fault(rule, column, std::string(what) + " " + shown(*v) + " is negative");
        }
    }
    // `high` above `low`, when both parse.
    void above(std::string_view high, std::string_view highWhat, std::string_view low,
               std::string_view lowWhat) {
        const auto h = (*this)[high];
        const auto l = (*this)[low];
        // Example: Voc 29 and Vmpp 30 give 29 > 30, which is false, so the fault reads "Voc 29 is
        // not above Vmpp 30". Equal values fail as well.
        if (h && l && !(*h > *l)) {
            fault(RowFault::Rule::NotAbove, high,
                  std::string(highWhat) + " " + shown(*h) + " is not above " +
                      std::string(lowWhat) + " " + shown(*l));
            // `fault` has just appended the new RowFault, so back() is that fault. Only this rule
            // fills in `other`.
            faults_.back().other = &table_.column(low);
        }
    }
    void within(std::string_view column, std::string_view what, double low, double high,
                std::string_view range) {
        // Both bounds are inclusive. Latitude 90 passes; latitude 90.5 gives "latitude 90.5 is
        // beyond ±90".
        if (const auto v = (*this)[column]; v && !(*v >= low && *v <= high)) {
            fault(RowFault::Rule::Beyond, column,
                  std::string(what) + " " + shown(*v) + " is beyond " + std::string(range));
        }
    }
    void fault(RowFault::Rule rule, std::string_view column, std::string text) {
        faults_.push_back({rule, &table_.column(column), nullptr, std::move(text)});
    }

private:
    const Table& table_;
    const NumberOrNone& row_;
    std::vector<RowFault>& faults_;
};

// The numbers of a row of texts: each parsed when a rule asks for it.
NumberOrNone parsed(const ColumnText& row) {
    // The lambda holds `row` by reference, so the ColumnText must outlive every call. A text that
    // does not parse yields nullopt, so the rules stay silent about it and readFaults names it
    // instead.
    return [&row](const Column& column) -> std::optional<double> {
        try {
            return numberOf(column, row(column));
        } catch (const CatalogueError&) {
            return std::nullopt;
        }
    };
}

// The twelve monthly sums from "jan" on, none negative.
void monthRules(const Table& table, Numbers& n) {
    // Takes every column from jan to the end of `columns`. In sites and grid cells these are
    // exactly the twelve months. Site temperatures sit in optionalColumns, so this loop never
    // reaches them.
    for (std::size_t i = table.index("jan"); i < table.columns.size(); ++i) {
        const std::string_view month = table.columns[i].name;
        n.notNegative(month, month);
    }
}

void siteRules(Numbers& n) {
    n.within("latitude", "latitude", -90, 90, "±90");
    // The range text is built from the same constants as the bounds: "-500 .. 9000 m".
    n.within("height", "height", kLowestSite, kHighestSite,
             std::to_string(kLowestSite) + " .. " + std::to_string(kHighestSite) + " m");
    monthRules(schema::kSites, n);
}

// A grid cell's corner names a cell of the grid; its months are sums, never negative.
void gridRules(Numbers& n) {
    // The range texts are written out and not derived from the grid counts, so the text has to be
    // kept in step with those constants.
    n.within("lat", "lat", -90, schema::kGridLatitudes / 2 - 1, "-90 .. 89");
    n.within("lon", "lon", -180, schema::kGridLongitudes / 2 - 1, "-180 .. 179");
    monthRules(schema::kGrid, n);
}

void positionRules(Numbers& n) {
    n.within("latitude", "latitude", -90, 90, "±90");
    n.within("longitude", "longitude", -180, 180, "±180");
}

void moduleRules(Numbers& n) {
    n.positive("power", "power");
    n.positive("MPP_V", "Vmpp");
    n.positive("mpp_i", "Impp");
    n.positive("kailu_V", "Voc");
    n.positive("duanlu_i", "Isc");
    n.positive("area", "area");
    // These run after the positivity rules, so one bad value can give two faults. Voc 0 with Vmpp
    // 30 gives "Voc 0 is not above 0" and also "Voc 0 is not above Vmpp 30".
    n.above("kailu_V", "Voc", "MPP_V", "Vmpp");
    n.above("duanlu_i", "Isc", "mpp_i", "Impp");
}

// Crystalline and thin-film modules alike lose voltage and gain current as they warm. A
// coefficient of the other sign is most likely a typing slip, but the seed holds such rows
// and the checks compute with them, so only the check of the tool names them.
void moduleCoefficientRules(Numbers& n) {
    n.notPositive("kailu_kx", "Voc coefficient");
    n.notPositive("mpp_mx", "Vmpp coefficient");
    // The Isc coefficient is expected to be zero or above, so this uses the negative test but
    // files the fault under UnexpectedSign rather than Negative.
    n.notNegative("duanlu_dx", "Isc coefficient", RowFault::Rule::UnexpectedSign);
}

void inverterRules(Numbers& n) {
    n.positive("power_DC_MAX", "DC power limit");
    n.positive("max_v", "maximum DC voltage");
    n.positive("MPP_min", "lowest MPP voltage");
    n.positive("input_maxI", "maximum DC current");
    n.positive("output_ACpower", "AC power");
}

// Only what the program converts must parse: the inverter columns it shows as text and
// never computes with (power_erding, output_ACpower_max) may hold anything.
bool converted(const Table& table, const Column& column) {
    // Text and blob columns never have to parse. Every number column of any other table does.
    // Inverter number columns have to parse only if they are in the list below, so power_erding
    // may hold "5 kW".
    if (!column.isNumber()) return false;
    if (&table != &schema::kInverters) return true;
    static constexpr std::string_view kComputed[] = {
        "power_DC_MAX",   "max_v",         "MPP_min",     "input_maxI",
        "output_ACpower", "xiaolv_erding", "xiaolv_zuida"};
    return std::find(std::begin(kComputed), std::end(kComputed), column.name) !=
           std::end(kComputed);
}

}  // namespace

namespace {

// Tables are matched by address, so a copy of a schema Table matches none of them and gets no
// rules. The schema's tables are distinct objects, so at most one rule set runs.
std::vector<RowFault> impossible(const Table& table, const NumberOrNone& row) {
    std::vector<RowFault> faults;
    Numbers numbers(table, row, faults);
    if (&table == &schema::kSites) siteRules(numbers);
    if (&table == &schema::kModules) moduleRules(numbers);
    if (&table == &schema::kInverters) inverterRules(numbers);
    if (&table == &schema::kGrid) gridRules(numbers);
    if (&table == &schema::kPositions) positionRules(numbers);
    return faults;
}

std::vector<std::string> textsOf(const std::vector<RowFault>& faults) {
    std::vector<std::string> texts;
    for (const RowFault& fault : faults) texts.push_back(fault.text);
    return texts;
}

}  // namespace

std::vector<std::string> impossibleValues(const Table& table, const ColumnText& row) {
    return textsOf(impossible(table, parsed(row)));
}

void refuseImpossible(const Table& table, const ColumnText& row) {
    refuseImpossibleNumbers(table, parsed(row));
}

std::vector<std::string> impossibleNumbers(const Table& table, const NumberOrNone& row) {
    return textsOf(impossible(table, row));
}

void refuseImpossibleNumbers(const Table& table, const NumberOrNone& row) {
    const std::vector<std::string> faults = impossibleNumbers(table, row);
    if (faults.empty()) return;
    // Example: "catalogue: panel_info: power 0 is not above 0; Voc 29 is not above Vmpp 30".
    std::string text = "catalogue: " + std::string(table.name) + ": ";
    for (std::size_t i = 0; i < faults.size(); ++i) text += (i == 0 ? "" : "; ") + faults[i];
    throw CatalogueError(text);
}

std::vector<RowFault> readFaults(const Table& table, const ColumnText& row) {
    std::vector<RowFault> faults;
    for (const Column& column : table.columns) {
        if (!converted(table, column)) continue;
        const std::string text = row(column);
        try {
            // The parsed value is thrown away; only whether numberOf throws matters here. A Whole
            // column's message says "is not a whole number".
            numberOf(column, text);
        } catch (const CatalogueError&) {
            faults.push_back({RowFault::Rule::NotANumber, &column, nullptr,
                              std::string(column.name) + " \"" + text + "\" is not a" +
                                  (column.kind == schema::Kind::Whole ? " whole" : "") +
                                  " number"});
        }
    }
    // `impossible` parses the texts again. A column that failed above reads as absent there, so no
    // rule reports it a second time.
    for (RowFault& fault : impossible(table, parsed(row))) faults.push_back(std::move(fault));
    return faults;
}

std::vector<std::string> rowFaults(const Table& table, const ColumnText& row) {
    std::vector<RowFault> faults = readFaults(table, row);
    // The coefficient rules add to the same vector after readFaults, so their faults come last.
    // Because readFaults does not include them, reads still accept such rows.
    if (&table == &schema::kModules) {
        const NumberOrNone numbersOf = parsed(row);
        Numbers numbers(table, numbersOf, faults);
        moduleCoefficientRules(numbers);
    }
    std::vector<std::string> texts = textsOf(faults);
    // Temperature faults are plain strings and not RowFaults, so they are appended after the
    // conversion to texts.
    if (&table == &schema::kSites) {
        for (std::string& fault : siteTemperatureFaults(row)) texts.push_back(std::move(fault));
    }
    return texts;
}

std::optional<std::string> temperatureFault(std::string_view what, const std::string& text) {
    double value = 0;
    try {
        // Each month is parsed as the first temperature column. All twelve temperature columns are
        // Decimal, so they share one parse rule.
        value = numberOf(schema::kSiteTemperatures.front(), text);
    } catch (const CatalogueError&) {
        return std::string(what) + " \"" + text + "\" is not a number";
    }
    // Both bounds are inclusive. A NaN fails both comparisons and gets the "is beyond" text.
    if (value >= kLowestTemperature && value <= kHighestTemperature) return std::nullopt;
    return std::string(what) + " " + shown(value) + " is beyond " + shown(kLowestTemperature) +
           " .. " + shown(kHighestTemperature) + " °C";
}

std::vector<std::string> siteTemperatureFaults(const ColumnText& row) {
    std::vector<std::string> faults;
    std::vector<std::string_view> empty;
    for (const Column& column : schema::kSiteTemperatures) {
        const std::string text = row(column);
        // An empty month is only counted, never parsed. A non-empty month that is bad gets its own
        // fault and still counts as given.
        if (text.empty()) {
            empty.push_back(column.name);
        } else if (auto fault = temperatureFault(column.name, text)) {
            faults.push_back(std::move(*fault));
        }
    }
    // No line is added when all months are empty or none are. Example: temp_jan to temp_oct given
    // and temp_nov and temp_dec empty give "only 10 of 12 monthly temperatures, empty: temp_nov,
    // temp_dec". The 12 in the text is a literal.
    if (!empty.empty() && empty.size() < schema::kSiteTemperatures.size()) {
        std::string line = "only " +
                           std::to_string(schema::kSiteTemperatures.size() - empty.size()) +
                           " of 12 monthly temperatures, empty:";
        for (std::size_t i = 0; i < empty.size(); ++i) {
            line.append(i == 0 ? " " : ", ").append(empty[i]);
        }
        faults.push_back(std::move(line));
    }
    return faults;
}

}  // namespace juv
