// The list of site temperatures that juv-catalogue import-site-temperatures reads: a CSV
// file with the header country,city,jan,feb,...,dec and one site a row, the site's mean
// air temperature of each calendar month in degC.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace juv {

struct SiteTemperatureRow {
    std::size_t line;  // of the file, the header on line 1
    std::string country, city;
    std::array<double, 12> months{};  // January first [degC]
};

// A list that cannot be imported: `line` is the line of the file at fault, 0 for the file
// as a whole.
struct SiteTemperatureListError {
    std::size_t line = 0;
    std::string text;  // "jul 75 is beyond -90 .. 60 °C"
};

struct SiteTemperatureList {
    std::vector<SiteTemperatureRow> rows;
    // The first fault of the list; a list with one is imported not at all.
    std::optional<SiteTemperatureListError> error;
};

// The rows of the list. Names lose the blanks and invisible characters at their ends
// (trimmedName); the header's names are compared without regard to case. Faults, the first
// of which is given: no header, a header of other columns, a row of other than fourteen
// fields, an empty country or city, a value that is no plain decimal number or lies
// beyond -90 .. 60 °C, a site that comes twice.
SiteTemperatureList readSiteTemperatureList(std::string_view text);

}  // namespace juv
