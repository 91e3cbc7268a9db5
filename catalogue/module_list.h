// The public module list: the CSV format of data/modules.csv (one module a row, columns
// named in its header). The seed catalogue is built from it and juv-catalogue imports it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "catalogue/catalogue_rows.h"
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
// and one fault naming the column. Maker and type lose the blanks and invisible
// characters at their ends (trimmedName).
ModuleList readModuleList(const CsvTable& table);

// The modules a catalogue holds and those a list has added so far, for telling what a
// row of the list is: a new module, one already there with the same data or with other
// data, or a near-duplicate, whose maker and type differ from a module's there only by
// case, blanks or invisible characters (two "JKM290M-60" in one list of types).
class KnownModules {
public:
    enum class Kind { New, Same, OtherData, NearDuplicate };
    struct Verdict {
        Kind kind;
        // OtherData: each value that differs, the kept one first ("peak_power_W 300, here
        // 450"); NearDuplicate: the spelling already there, quoted.
        std::string detail;
    };
    // A row of the catalogue, each column as stored.
    void addStored(const ColumnText& row);
    void add(const TModuleData& module);
    Verdict judge(const TModuleData& module) const;

private:
    using Values = std::vector<std::string>;  // the list's numbers in its order, the material
    static Values valuesOf(const TModuleData& module);
    void add(const std::string& maker, const std::string& type, Values values);
    std::map<std::pair<std::string, std::string>, Values> exact_;
    std::map<std::string, std::pair<std::string, std::string>> folded_;
};

// A name as a message quotes it: in double quotes, so that blanks at its ends show, and
// each invisible character other than a blank as <U+200B>.
std::string quotedName(const std::string& name);

}  // namespace juv
