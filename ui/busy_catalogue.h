// The catalogue as the window uses it: while any operation waits for the store (a
// server that is slow to answer, a table another session holds), the application shows
// the busy cursor, so that a wait does not look like a frozen window.
#pragma once

#include "engine/ports.h"

namespace juv {

class BusyCursorCatalogue final : public Catalogue {
public:
    explicit BusyCursorCatalogue(Catalogue& inner) : inner_(inner) {}

    void BeginWrite() override;
    void CommitWrite() override;
    void RollbackWrite() noexcept override;
    std::vector<std::string> ListCountries() override;
    std::vector<std::string> ListCities(const std::string& country) override;
    bool LoadSite(const std::string& country, const std::string& city, TSiteClimate& site) override;
    std::vector<std::string> ListModuleMakers() override;
    std::vector<std::string> ListModuleTypes(const std::string& maker) override;
    std::optional<TModuleData> LoadModule(const std::string& maker,
                                          const std::string& type) override;
    std::optional<TInverterData> LoadInverter(const std::string& model) override;
    bool InverterExists(const std::string& model) override;
    void InsertInverter(const TInverterData& inverter) override;
    bool StoreInverterPicture(const std::string& model, const std::string& jpeg) override;
    bool ModuleExists(const std::string& maker, const std::string& type) override;
    void InsertModule(const TModuleData& module) override;
    std::vector<TModuleData> ListModules() override;
    std::optional<std::string> ModulesVersion() override;

private:
    Catalogue& inner_;
};

}  // namespace juv
