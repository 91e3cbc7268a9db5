// The data sheet of the chosen inverter as "Inverter Select " shows it: four blocks of
// captioned lines, each line the display that holds its value. The page and the design
// details of the report list the same lines.
#pragma once

#include <vector>

namespace juv {

struct DataSheetRow {
    const char* caption;  // designed
    const char* value;    // the display
};

struct DataSheetBlock {
    const char* heading;  // designed
    std::vector<DataSheetRow> rows;
};

const std::vector<DataSheetBlock>& inverterDataSheet();

}  // namespace juv
