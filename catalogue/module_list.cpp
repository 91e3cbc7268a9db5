#include "catalogue/module_list.h"

#include <cstddef>
#include <string_view>
#include <utility>

#include "catalogue/catalogue_rows.h"
#include "catalogue/schema.h"
#include "engine/ports.h"

namespace juv {

namespace {

// The list's column for each numeric field of the record.
struct Source {
    std::string_view listColumn;
    std::string_view tableColumn;
    double TModuleData::*field;
};

constexpr Source kNumbers[] = {
    {"peak_power_W", "power", &TModuleData::power},
    {"vmpp_V", "MPP_V", &TModuleData::MPP_V},
    {"impp_A", "mpp_i", &TModuleData::mpp_i},
    {"voc_V", "kailu_V", &TModuleData::kailu_V},
    {"isc_A", "duanlu_i", &TModuleData::duanlu_i},
    {"efficiency_pct", "efficient", &TModuleData::efficient},
    {"area_m2", "area", &TModuleData::area},
    {"tc_voc_pct_per_K", "kailu_kx", &TModuleData::kailu_kx},
    {"tc_isc_pct_per_K", "duanlu_dx", &TModuleData::duanlu_dx},
    {"tc_vmpp_mV_per_K", "mpp_mx", &TModuleData::mpp_mx},
};

// Values the list has no column for, as the seed catalogue holds them.
constexpr double kPanelMaxV = 1000;  // [V], the common rating of crystalline modules
constexpr double kIMx = 0;           // [% per degC], MPP current taken as constant

}  // namespace

ModuleList readModuleList(const CsvTable& table) {
    ModuleList list;
    const auto index = [&](std::string_view column) -> int {
        const int i = table.column(column);
        if (i < 0) list.faults.push_back("no column " + std::string(column));
        return i;
    };
    const int maker = index("maker");
    const int type = index("module_type");
    const int material = index("cell_material");
    std::vector<int> numbers;
    for (const Source& source : kNumbers) numbers.push_back(index(source.listColumn));
    if (!list.faults.empty()) return list;

    for (const CsvTable::Ragged& row : table.ragged) {
        list.faults.push_back("row " + std::to_string(row.row) + ": " + std::to_string(row.fields) +
                              " fields, the header " + std::to_string(table.header.size()));
    }
    // Ragged rows are left out of `rows`: line numbers are counted past them.
    std::size_t raggedBefore = 0;
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        while (raggedBefore < table.ragged.size() &&
               table.ragged[raggedBefore].row <= r + 2 + raggedBefore) {
            ++raggedBefore;
        }
        const std::size_t line = r + 2 + raggedBefore;
        const CsvRow& fields = table.rows[r];
        TModuleData m;
        m.product_name = fields[std::size_t(maker)];
        m.strings_type = fields[std::size_t(type)];
        m.material = fields[std::size_t(material)];
        m.panel_maxv = kPanelMaxV;
        m.i_mx = kIMx;
        try {
            for (std::size_t i = 0; i < std::size(kNumbers); ++i) {
                m.*kNumbers[i].field = numberOf(schema::kModules.column(kNumbers[i].tableColumn),
                                                fields[std::size_t(numbers[i])]);
            }
        } catch (const CatalogueError& e) {
            list.faults.push_back("row " + std::to_string(line) + ": " + e.what());
            continue;
        }
        if (m.product_name.empty() || m.strings_type.empty()) {
            list.faults.push_back("row " + std::to_string(line) + ": no maker or type");
            continue;
        }
        list.modules.push_back({line, std::move(m)});
    }
    return list;
}

}  // namespace juv
