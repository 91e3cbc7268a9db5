// The row rules (catalogue/row_rules.h) applied to the records the program writes: by
// juv-catalogue import-modules and by the entry forms, before anything is stored, so that
// no row goes in that every later read would refuse.
#pragma once

#include <string>
#include <vector>

#include "catalogue/row_rules.h"
#include "engine/design_state.h"

namespace juv {

// rowFaults for the records the program holds (juv-catalogue import-modules).
std::vector<std::string> moduleFaults(const TModuleData& module);
std::vector<std::string> inverterFaults(const TInverterData& inverter);
std::vector<std::string> siteFaults(const TSiteClimate& site);

// readFaults of the row the record would be stored as: what the entry forms refuse. The
// module's numbers must be finite (moduleRow throws CatalogueError otherwise).
std::vector<RowFault> moduleReadFaults(const TModuleData& module);
std::vector<RowFault> inverterReadFaults(const TInverterData& inverter);

}  // namespace juv
