// A module list of arbitrary bytes, as juv-catalogue import-modules and the seed build read
// it: it never crashes, and every row of a list with the needed columns ends either as one
// module or as one fault, never both and never lost.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string_view>

#include "catalogue/module_list.h"
#include "textfiles/csv_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const juv::CsvTable table =
        juv::CsvTable::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    const juv::ModuleList list = juv::readModuleList(table);
    if (list.modules.empty() && !list.faults.empty() &&
        list.faults.front().starts_with("no column"))
        return 0;  // a header without a needed column: no rows read at all
    if (list.modules.size() + list.faults.size() != table.rows.size() + table.ragged.size())
        std::abort();
    std::set<std::size_t> lines;
    for (const juv::CsvTable::Ragged& row : table.ragged) lines.insert(row.row);
    for (const juv::ModuleListRow& row : list.modules) {
        // Rows are counted from the header's 1, and no two modules come from one row.
        if (row.row < 2 || !lines.insert(row.row).second) std::abort();
    }
    // import-modules' judgement of each row against those before it: a new module, once
    // added, is the same module when it comes again, whatever bytes its names hold.
    juv::KnownModules known;
    for (const juv::ModuleListRow& row : list.modules) {
        juv::quotedName(row.module.product_name);
        if (known.judge(row.module).kind != juv::KnownModules::Kind::New) continue;
        known.add(row.module);
        if (known.judge(row.module).kind != juv::KnownModules::Kind::Same) std::abort();
    }
    return 0;
}
