// A site temperature list of arbitrary bytes, as juv-catalogue import-site-temperatures reads
// it: it never crashes, and a list is either refused with the line at fault or read whole,
// every value within the range and every site once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "catalogue/site_temperatures.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const juv::SiteTemperatureList list =
        juv::readSiteTemperatureList(std::string_view(reinterpret_cast<const char*>(data), size));
    if (list.error) {
        if (list.error->text.empty()) std::abort();
        return 0;
    }
    std::set<std::pair<std::string, std::string>> sites;
    std::size_t previous = 1;  // the header's line
    for (const juv::SiteTemperatureRow& row : list.rows) {
        if (row.line <= previous || row.country.empty() || row.city.empty()) std::abort();
        previous = row.line;
        if (!sites.insert({row.country, row.city}).second) std::abort();
        for (double t : row.months)
            if (!(t >= -90 && t <= 60)) std::abort();
    }
    return 0;
}
