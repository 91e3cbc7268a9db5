// A catalogue held in memory, described in a scenario fixture as JSON. Values are
// texts, converted as the real catalogue converts them, so fixtures can hold
// values that do not convert.
#pragma once

#include <algorithm>

#include "engine/number_parse.h"
#include "engine/ports.h"
#include "workflow/json.h"

namespace juv::testing {

class MemoryCatalogue : public Catalogue {
public:
    using Row = std::map<std::string, std::string>;

    MemoryCatalogue() = default;
    // {"unreachable": true} makes every operation fail; "sites", "modules" and
    // "inverters" are arrays of objects of column texts.
    explicit MemoryCatalogue(const Json& spec) {
        unreachable = spec["unreachable"].isBool() && spec["unreachable"].asBool();
        load(spec["sites"], sites);
        load(spec["modules"], modules);
        load(spec["inverters"], inverters);
    }

    bool unreachable = false;
    std::vector<Row> sites, modules, inverters;

    std::vector<std::string> ListCountries() override { return sorted(sites, "country"); }
    std::vector<std::string> ListCities(const std::string& country) override {
        return column(sites, "city", {{"country", country}});
    }
    bool LoadSite(const std::string& country, const std::string& city,
                  TSiteClimate& site) override {
        check();
        for (const Row& r : sites) {
            if (get(r, "country") != country || get(r, "city") != city) continue;
            if (!parseInteger(get(r, "height"), site.height)) fail("height");
            if (!parseReal(get(r, "latitude"), site.latitude)) fail("latitude");
            static const char* months[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                           "jul", "aug", "sep", "oct", "nov", "dec"};
            for (size_t m = 0; m < 12; ++m)
                if (!parseReal(get(r, months[m]), site.monthly[m])) fail(months[m]);
            return true;
        }
        return false;
    }
    std::vector<std::string> ListModuleMakers() override { return sorted(modules, "product_name"); }
    std::vector<std::string> ListModuleTypes(const std::string& maker) override {
        return column(modules, "strings_type", {{"product_name", maker}});
    }
    std::optional<TModuleData> LoadModule(const std::string& maker,
                                          const std::string& type) override {
        check();
        std::optional<TModuleData> result;
        for (const Row& r : modules) {
            if (get(r, "product_name") != maker || get(r, "strings_type") != type) continue;
            TModuleData m;
            m.product_name = maker;
            m.strings_type = type;
            real(r, "power", m.power);
            real(r, "duanlu_i", m.duanlu_i);
            real(r, "kailu_V", m.kailu_V);
            real(r, "MPP_V", m.MPP_V);
            real(r, "area", m.area);
            real(r, "kailu_kx", m.kailu_kx);
            real(r, "mpp_mx", m.mpp_mx);
            real(r, "mpp_i", m.mpp_i);
            result = m;
        }
        return result;
    }
    std::optional<TInverterData> LoadInverter(const std::string& model) override {
        check();
        for (const Row& r : inverters) {
            if (get(r, "inverter_type") != model) continue;
            TInverterData d;
            d.inverter_type = model;
            d.work_temp = get(r, "work_temp");
            d.protect_grade = get(r, "protect_grade");
            d.noise_grade = get(r, "noise_grade");
            d.pinterface = get(r, "pinterface");
            d.geli_type = get(r, "geli_type");
            d.ssize = get(r, "ssize");
            d.weight = get(r, "weight");
            d.power_erding = get(r, "power_erding");
            d.power_DC_MAX = get(r, "power_DC_MAX");
            d.max_v = get(r, "max_v");
            d.MPP_min = get(r, "MPP_min");
            d.mpp_range = get(r, "mpp_range");
            d.input_maxI = get(r, "input_maxI");
            d.wire_type = get(r, "wire_type");
            d.output_ACpower = get(r, "output_ACpower");
            d.range_v = get(r, "range_v");
            d.range_hz = get(r, "range_hz");
            d.zongxiebo = get(r, "zongxiebo");
            d.factor_power = get(r, "factor_power");
            d.xiaolv_max = get(r, "xiaolv_max");
            d.xiaolv_ouzhou = get(r, "xiaolv_ouzhou");
            d.xiaolv_erding = get(r, "xiaolv_erding");
            d.xiaolv_zuida = get(r, "xiaolv_zuida");
            d.pic = get(r, "pic");
            real(r, "power_DC_MAX", d.power_DC_MAX_value);
            real(r, "max_v", d.max_v_value);
            real(r, "MPP_min", d.MPP_min_value);
            real(r, "input_maxI", d.input_maxI_value);
            real(r, "output_ACpower", d.output_ACpower_value);
            real(r, "xiaolv_erding", d.xiaolv_erding_value);
            real(r, "xiaolv_zuida", d.xiaolv_zuida_value);
            return d;
        }
        return std::nullopt;
    }
    bool InverterExists(const std::string& model) override {
        return !column(inverters, "inverter_type", {{"inverter_type", model}}).empty();
    }
    void InsertInverter(const TInverterData& d) override {
        check();
        inverters.push_back({{"inverter_type", d.inverter_type}});
    }
    bool StoreInverterPicture(const std::string& model, const std::string& jpeg) override {
        check();
        for (Row& r : inverters)
            if (get(r, "inverter_type") == model) {
                r["pic"] = jpeg;
                return true;
            }
        return false;
    }
    bool ModuleExists(const std::string& maker, const std::string& type) override {
        return !column(modules, "strings_type", {{"product_name", maker}, {"strings_type", type}})
                    .empty();
    }
    void InsertModule(const TModuleData& m) override {
        check();
        modules.push_back({{"product_name", m.product_name}, {"strings_type", m.strings_type}});
    }

private:
    static void load(const Json& rows, std::vector<Row>& into) {
        if (!rows.isArray()) return;
        for (const Json& row : rows.asArray()) {
            Row r;
            for (const auto& [key, value] : row.asObject()) r[key] = value.asString();
            into.push_back(std::move(r));
        }
    }
    void check() const {
        if (unreachable) throw CatalogueError("catalogue not reachable");
    }
    [[noreturn]] static void fail(const std::string& column) {
        throw CatalogueError("value of " + column + " does not convert");
    }
    static std::string get(const Row& r, const std::string& key) {
        auto it = r.find(key);
        return it == r.end() ? std::string{} : it->second;
    }
    static void real(const Row& r, const std::string& key, double& into) {
        if (!parseReal(get(r, key), into)) fail(key);
    }
    std::vector<std::string> sorted(const std::vector<Row>& rows, const std::string& key) const {
        check();
        std::vector<std::string> out;
        for (const Row& r : rows) out.push_back(get(r, key));
        std::stable_sort(out.begin(), out.end());
        return out;
    }
    std::vector<std::string> column(
        const std::vector<Row>& rows, const std::string& key,
        const std::vector<std::pair<std::string, std::string>>& where) const {
        check();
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
