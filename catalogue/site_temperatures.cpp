/*
 * Reads the site temperature CSV text into rows and stops at the first fault. parseCsv gives each
 * row with its line in the file. The header must name country, city and the twelve months in
 * order, in any letter case. Each later row is checked for its field count, empty names, empty or
 * faulty month values and a repeated site. On a fault the rows gathered so far are dropped and
 * only the error is returned.
 */
#include "catalogue/site_temperatures.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <map>
#include <utility>

#include "catalogue/column_text.h"
#include "catalogue/row_rules.h"
#include "catalogue/schema.h"
#include "engine/name_text.h"
#include "textfiles/csv_table.h"

namespace juv {

namespace {

// The order fixes the columns after country and city: month m is field 2 + m and is read with
// schema::kSiteTemperatures[m].
constexpr std::string_view kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                        "jul", "aug", "sep", "oct", "nov", "dec"};
// 2 + 12 months = 14 fields a row.
constexpr std::size_t kFields = 2 + std::size(kMonths);

std::string expectedHeader() {
    std::string header = "country,city";
    for (const std::string_view month : kMonths) header.append(",").append(month);
    return header;
}

// A header field naming the column, in any case of its ASCII letters.
bool sameName(const std::string& field, std::string_view name) {
    const std::string trimmed = trimmedName(field);
    return std::equal(trimmed.begin(), trimmed.end(), name.begin(), name.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    });
}

}  // namespace

SiteTemperatureList readSiteTemperatureList(std::string_view text) {
    SiteTemperatureList list;
    // Clears the rows first, so a refused list carries only its error.
    const auto refuse = [&list](std::size_t line, std::string what) {
        list.rows.clear();
        list.error = SiteTemperatureListError{line, std::move(what)};
        return list;
    };
    std::vector<std::size_t> lines;
    const std::vector<CsvRow> rows = parseCsv(text, lines);
    if (rows.empty()) return refuse(0, "no header, the file is empty");

    const CsvRow& header = rows.front();
    bool headerRight =
        header.size() == kFields && sameName(header[0], "country") && sameName(header[1], "city");
    // The size is checked first, so header[2 + m] stays in range; the loop ends at the first month
    // that does not match.
    for (std::size_t m = 0; headerRight && m < std::size(kMonths); ++m) {
        headerRight = sameName(header[2 + m], kMonths[m]);
    }
    if (!headerRight) return refuse(lines.front(), "the header is not " + expectedHeader());

    // Keyed by the trimmed names, compared exactly, so sites differing only in case both count.
    // Holds the line where each site first came.
    std::map<std::pair<std::string, std::string>, std::size_t> seen;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const CsvRow& fields = rows[r];
        const std::size_t line = lines[r];
        if (fields.size() != kFields) {
            return refuse(line, std::to_string(fields.size()) + " fields, a row has " +
                                    std::to_string(kFields) + " (" + expectedHeader() + ")");
        }
        SiteTemperatureRow row{line, trimmedName(fields[0]), trimmedName(fields[1]), {}};
        if (row.country.empty() || row.city.empty()) {
            return refuse(line, row.country.empty() ? "the country is empty" : "the city is empty");
        }
        for (std::size_t m = 0; m < std::size(kMonths); ++m) {
            const std::string& value = fields[2 + m];
            // A value of only blanks and tabs is reported as empty before temperatureFault sees
            // it.
            if (value.find_first_not_of(" \t") == std::string::npos) {
                return refuse(line, std::string(kMonths[m]) + " is empty");
            }
            if (const auto fault = temperatureFault(kMonths[m], value)) return refuse(line, *fault);
            row.months[m] = numberOf(schema::kSiteTemperatures[m], value);
        }
        const auto [at, added] = seen.try_emplace({row.country, row.city}, line);
        if (!added) {
            return refuse(line, row.country + " / " + row.city + " comes twice, also on line " +
                                    std::to_string(at->second));
        }
        list.rows.push_back(std::move(row));
    }
    return list;
}

}  // namespace juv
