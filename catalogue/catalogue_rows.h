// Catalogue rows and the design's records: which column feeds which field, and how a
// stored text becomes a number. Every catalogue store (the SQLite file, the tests'
// memory catalogue) reads and writes its records through these, so all convert alike.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "catalogue/column_text.h"
#include "catalogue/schema.h"
#include "engine/design_state.h"

namespace juv {

// The columns each read asks `ColumnText` for, in table order.
std::span<const schema::Column* const> siteReadColumns();      // height, latitude, jan..dec
std::span<const schema::Column* const> moduleReadColumns();    // the ten the checks read
std::span<const schema::Column* const> inverterReadColumns();  // all but output_ACpower_max
std::span<const schema::Column* const> gridReadColumns();      // every column of the grid

// A site's height, latitude and jan..dec converted in that order straight into `site`:
// a value that does not convert throws CatalogueError and leaves the fields before it
// assigned. A row with a value that cannot exist (catalogue/row_rules.h) throws
// CatalogueError before any field is assigned. Then `ownTemperatures`, as
// readSiteTemperatures gives them.
void readSite(const ColumnText& row, TSiteClimate& site);
// The twelve monthly temperatures of a site (temp_jan .. temp_dec; a store without those
// columns gives ""), when all twelve are temperatures a site may have; nullopt otherwise
// (one empty, not a number, or beyond the range of catalogue/row_rules.h). Never throws:
// juv-catalogue check names such rows.
std::optional<std::array<double, 12>> readSiteTemperatures(const ColumnText& row);
// The twelve months of a grid cell; throws CatalogueError when one does not convert or
// the row cannot exist (a negative month).
std::array<double, 12> readGridMonths(const ColumnText& row);
// The ten fields of a module that the checks read; throws CatalogueError when one of
// its numbers does not convert or cannot exist.
TModuleData readModule(const ColumnText& row);
// The same with the numbers given by `number` rather than parsed from the row's texts.
TModuleData readModule(const ColumnText& row, const ColumnNumber& number);
// Every column but output_ACpower_max as stored text, the picture as bytes, and the seven
// columns the design computes with also as numbers; throws CatalogueError when one of
// those does not convert, or a limit cannot exist.
TInverterData readInverter(const ColumnText& row);

// What an insert writes: every column of panel_info, numbers in their shortest plain
// form ("450", not "450.0"). Throws CatalogueError for a number that is not finite.
std::vector<ColumnValue> moduleRow(const TModuleData& module);
// Every column of inverter_info but the picture, as the record's texts.
std::vector<ColumnValue> inverterRow(const TInverterData& inverter);

}  // namespace juv
