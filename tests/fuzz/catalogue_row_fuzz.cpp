// A catalogue row of arbitrary texts (the fields of the input, one per line) through the
// conversion every catalogue store uses: a row converts or is refused with
// CatalogueError, and a module that converted is written in texts that read back as
// the same numbers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "catalogue/catalogue_rows.h"
#include "engine/ports.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> fields(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\n')
            fields.emplace_back();
        else
            fields.back() += static_cast<char>(data[i]);
    }
    std::size_t next = 0;
    const juv::ColumnText row = [&](const juv::schema::Column&) {
        return fields[next++ % fields.size()];
    };
    try {
        juv::TSiteClimate site;
        next = 0;
        juv::readSite(row, site);
    } catch (const juv::CatalogueError&) {
    }
    try {
        next = 0;
        juv::inverterRow(juv::readInverter(row));
    } catch (const juv::CatalogueError&) {
    }
    try {
        next = 0;
        const juv::TModuleData module = juv::readModule(row);
        const std::vector<juv::ColumnValue> written = juv::moduleRow(module);
        const juv::TModuleData reread = juv::readModule([&](const juv::schema::Column& column) {
            for (const juv::ColumnValue& value : written)
                if (value.column == &column) return value.text;
            std::abort();  // a column the read asks for that the write does not hold
        });
        const double juv::TModuleData::*numbers[] = {
            &juv::TModuleData::power,  &juv::TModuleData::duanlu_i, &juv::TModuleData::kailu_V,
            &juv::TModuleData::MPP_V,  &juv::TModuleData::area,     &juv::TModuleData::kailu_kx,
            &juv::TModuleData::mpp_mx, &juv::TModuleData::mpp_i};
        for (const auto number : numbers)
            if (reread.*number != module.*number) std::abort();
        if (reread.product_name != module.product_name ||
            reread.strings_type != module.strings_type)
            std::abort();
    } catch (const juv::CatalogueError&) {
    }
    return 0;
}
