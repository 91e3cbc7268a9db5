// The public module list: the CSV format of data/modules.csv (one module a row, columns
// named in its header). The seed catalogue is built from it and juv-catalogue imports it.
#pragma once

#include <string>
#include <vector>

#include "engine/design_state.h"
#include "textfiles/csv_table.h"

namespace juv {

struct ModuleListRow {
    std::size_t row;  // of the file, the header being row 1 (empty lines not counted)
    TModuleData module;
};

struct ModuleList {
    std::vector<ModuleListRow> modules;
    // A row that cannot be a module: wrong number of fields, a number that does not parse.
    std::vector<std::string> faults;
};

// The modules of a parsed list. Columns it lacks a source for get the seed's values:
// panel_maxv 1000 V, i_mx 0. A header without one of the needed columns gives no modules
// and one fault naming the column.
ModuleList readModuleList(const CsvTable& table);

}  // namespace juv
