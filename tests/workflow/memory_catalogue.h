// A catalogue held in memory: rows of column texts, read and written through the same
// conversions as the SQLite catalogue (catalogue/catalogue_rows.h), so that a value the
// program refuses ("1e3") is refused here too. Scenario fixtures describe one as JSON.
// It also records the operations asked of it and can fail any one of them.
#pragma once

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "catalogue/catalogue_rows.h"
#include "engine/coordinates.h"
#include "engine/ports.h"
#include "tools/scenario/json.h"

namespace juv::testing {

class MemoryCatalogue : public Catalogue {
public:
    using Row = std::map<std::string, std::string>;  // column name -> stored text

    MemoryCatalogue() = default;
    // {"unreachable": true} makes every operation fail; "sites", "modules" and
    // "inverters" are arrays of objects of column texts.
    explicit MemoryCatalogue(const Json& tables) {
        unreachable = tables.value("unreachable", false);
        load(tables, "sites", sites);
        load(tables, "modules", modules);
        load(tables, "inverters", inverters);
        load(tables, "grid", grid);
        load(tables, "positions", positions);
    }

    bool unreachable = false;        // every operation fails
    std::string failing;             // this operation fails ("InsertInverter", "CommitWrite", ...)
    bool insertLosesRow = false;     // an inverter insert that the next statement does not see
    bool readOnly = false;           // BeginWrite finds the catalogue read-only
    std::vector<std::string> calls;  // the operations asked, in order
    std::vector<Row> sites, modules, inverters;
    // "grid": cells of column texts (lat, lon, jan..dec); "positions": country, city,
    // latitude, longitude. A catalogue without them has no grid and knows no position.
    std::vector<Row> grid, positions;

    void BeginWrite() override {
        call("BeginWrite");
        if (readOnly) throw CatalogueReadOnly("/opt/catalogue.sqlite");
        before_ = {sites, modules, inverters};
    }
    void CommitWrite() override {
        call("CommitWrite");
        before_.reset();
    }
    void RollbackWrite() noexcept override {
        calls.push_back("RollbackWrite");
        if (before_) std::tie(sites, modules, inverters) = *before_;
        before_.reset();
    }

    std::vector<std::string> ListCountries() override {
        call("ListCountries");
        return sorted(sites, "country");
    }
    std::vector<std::string> ListCities(const std::string& country) override {
        call("ListCities");
        return column(sites, "city", {{"country", country}});
    }
    bool LoadSite(const std::string& country, const std::string& city,
                  TSiteClimate& site) override {
        call("LoadSite");
        for (const Row& r : sites) {
            if (get(r, "country") != country || get(r, "city") != city) continue;
            readSite(texts(r), site);
            return true;
        }
        return false;
    }
    std::optional<std::array<double, 12>> LoadGridCell(int lat, int lon) override {
        call("LoadGridCell");
        for (const Row& r : grid) {
            if (get(r, "lat") == std::to_string(lat) && get(r, "lon") == std::to_string(lon))
                return readGridMonths(texts(r));
        }
        return std::nullopt;
    }
    std::optional<NearbySite> NearestSite(double latitude, double longitude) override {
        call("NearestSite");
        std::optional<NearbySite> nearest;
        for (const Row& r : positions) {
            const double km = distanceKm(latitude, longitude, std::stod(get(r, "latitude")),
                                         std::stod(get(r, "longitude")));
            if (!nearest || km < nearest->distanceKm)
                nearest = NearbySite{get(r, "country"), get(r, "city"), km};
        }
        return nearest;
    }
    std::vector<std::string> ListModuleMakers() override {
        call("ListModuleMakers");
        return sorted(modules, "product_name");
    }
    std::vector<std::string> ListModuleTypes(const std::string& maker) override {
        call("ListModuleTypes");
        return column(modules, "strings_type", {{"product_name", maker}});
    }
    std::optional<TModuleData> LoadModule(const std::string& maker,
                                          const std::string& type) override {
        call("LoadModule");
        // Every matching row is converted in turn; the last one stays.
        std::optional<TModuleData> result;
        for (const Row& r : modules) {
            if (get(r, "product_name") == maker && get(r, "strings_type") == type) {
                result = readModule(texts(r));
            }
        }
        return result;
    }
    std::optional<TInverterData> LoadInverter(const std::string& model) override {
        call("LoadInverter");
        for (const Row& r : inverters) {
            if (get(r, "inverter_type") == model) return readInverter(texts(r));
        }
        return std::nullopt;
    }
    bool InverterExists(const std::string& model) override {
        call("InverterExists");
        return !column(inverters, "inverter_type", {{"inverter_type", model}}).empty();
    }
    void InsertInverter(const TInverterData& inverter) override {
        call("InsertInverter");
        if (!insertLosesRow) inverters.push_back(rowOf(inverterRow(inverter)));
    }
    bool StoreInverterPicture(const std::string& model, const std::string& jpeg) override {
        call("StoreInverterPicture");
        for (Row& r : inverters) {
            if (get(r, "inverter_type") != model) continue;
            r["pic"] = jpeg;
            return true;
        }
        return false;
    }
    bool ModuleExists(const std::string& maker, const std::string& type) override {
        call("ModuleExists");
        return !column(modules, "strings_type", {{"product_name", maker}, {"strings_type", type}})
                    .empty();
    }
    void InsertModule(const TModuleData& module) override {
        call("InsertModule");
        modules.push_back(rowOf(moduleRow(module)));
    }

    static Row rowOf(const std::vector<ColumnValue>& values) {
        Row row;
        for (const ColumnValue& value : values) row[std::string(value.column->name)] = value.text;
        return row;
    }

private:
    // The rows when the open write began.
    std::optional<std::tuple<std::vector<Row>, std::vector<Row>, std::vector<Row>>> before_;

    static void load(const Json& tables, const char* table, std::vector<Row>& into) {
        const auto rows = tables.find(table);
        if (rows == tables.end() || !rows->is_array()) return;
        for (const Json& row : *rows) into.push_back(row.get<Row>());
    }
    void call(const std::string& operation) {
        calls.push_back(operation);
        if (unreachable) throw CatalogueError("catalogue not reachable");
        if (operation == failing) throw CatalogueError(operation + " failed");
    }
    static std::string get(const Row& r, const std::string& key) {
        auto it = r.find(key);
        return it == r.end() ? std::string{} : it->second;
    }
    static ColumnText texts(const Row& r) {
        return [&r](const schema::Column& c) { return get(r, std::string(c.name)); };
    }
    // Each value once, ascending.
    std::vector<std::string> sorted(const std::vector<Row>& rows, const std::string& key) const {
        std::vector<std::string> out;
        for (const Row& r : rows) out.push_back(get(r, key));
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    }
    std::vector<std::string> column(
        const std::vector<Row>& rows, const std::string& key,
        const std::vector<std::pair<std::string, std::string>>& where) const {
        std::vector<std::string> out;
        for (const Row& r : rows) {
            bool match = true;
            for (const auto& [k, v] : where) match = match && get(r, k) == v;
            if (match) out.push_back(get(r, key));
        }
        return out;
    }
};

}  // namespace juv::testing
