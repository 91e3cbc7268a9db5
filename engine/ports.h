// What the engine and workflow need from the outside world. The adapters live in
// catalogue/, i18n/ and ui/; tests and the replay tool bring their own.
#pragma once

#include <algorithm>
#include <array>
#include <exception>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/design_state.h"

namespace juv {

// Any failure of the catalogue: store not reachable, statement failed, or a
// stored value that does not convert. Callers turn it into "Database review error".
class CatalogueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A catalogue that this user may read but not write, such as the one of a program
// installed for all users. `where()` names it as the user knows it (the file's path).
class CatalogueReadOnly : public CatalogueError {
public:
    explicit CatalogueReadOnly(const std::string& where)
        : CatalogueError("catalogue cannot be written: " + where), where_(where) {}
    const std::string& where() const { return where_; }

private:
    std::string where_;
};

// An insert found a row of the same name, possibly one that another process added
// between the caller's own duplicate check and the insert: nothing was added.
class CatalogueDuplicate : public CatalogueError {
public:
    using CatalogueError::CatalogueError;
};

// A catalogue site near a point.
struct NearbySite {
    std::string country, city;
    double distanceKm = 0;
};

// The catalogue of sites, modules and inverter models. Every value reaches the
// store as a bound parameter; "not found" is a result, not an error.
class Catalogue {
public:
    virtual ~Catalogue() = default;

    // The writes between BeginWrite and CommitWrite land together or not at all: after
    // RollbackWrite, or a CommitWrite that threw, the catalogue holds what it held before
    // BeginWrite. Reads in between see the writes. Failures throw CatalogueError;
    // BeginWrite throws CatalogueReadOnly when the user cannot write the catalogue at all.
    virtual void BeginWrite() = 0;
    virtual void CommitWrite() = 0;
    virtual void RollbackWrite() noexcept = 0;

    // Every country once, ascending.
    virtual std::vector<std::string> ListCountries() = 0;
    // Cities of a country in store order, repeats included.
    virtual std::vector<std::string> ListCities(const std::string& country) = 0;
    // Reads the first row of the site into `site`, converting height, latitude and
    // jan..dec in that order straight into the record: a value that does not
    // convert throws CatalogueError and leaves the fields before it assigned.
    // Once those are in, `ownTemperatures` gets the row's twelve monthly mean air
    // temperatures (temp_jan..temp_dec, degC) when it holds all twelve, each a number
    // within -90 .. 60; otherwise (a catalogue without those columns, a month empty, one
    // that does not convert or lies outside that range) nullopt. Temperatures never fail
    // the read: juv-catalogue check names the rows whose temperatures are not taken.
    // Returns false (record untouched) when the site has no row.
    virtual bool LoadSite(const std::string& country, const std::string& city,
                          TSiteClimate& site) = 0;
    // The monthly irradiation of the grid cell with that lower-left corner, in the unit of
    // a site's months; nullopt when the grid holds no such cell. A catalogue without the
    // grid holds none (the SQLite store throws CatalogueError, as for any missing table);
    // a cell that does not convert or holds a negative value throws CatalogueError.
    virtual std::optional<std::array<double, 12>> LoadGridCell(int lat, int lon) {
        (void)lat;
        (void)lon;
        return std::nullopt;
    }
    // The site nearest the point among those whose position the catalogue knows; nullopt
    // when it knows none.
    virtual std::optional<NearbySite> NearestSite(double latitude, double longitude) {
        (void)latitude;
        (void)longitude;
        return std::nullopt;
    }
    // Every maker once, ascending.
    virtual std::vector<std::string> ListModuleMakers() = 0;
    // Types of a maker in store order, repeats included.
    virtual std::vector<std::string> ListModuleTypes(const std::string& maker) = 0;
    // The last matching row: the ten fields the checks read.
    virtual std::optional<TModuleData> LoadModule(const std::string& maker,
                                                  const std::string& type) = 0;
    // The first matching row with every column but output_ACpower_max, and the picture.
    virtual std::optional<TInverterData> LoadInverter(const std::string& model) = 0;
    virtual bool InverterExists(const std::string& model) = 0;
    virtual void InsertInverter(const TInverterData& inverter) = 0;
    // Replaces the picture of the first row of the model; false when there is none.
    virtual bool StoreInverterPicture(const std::string& model, const std::string& jpeg) = 0;
    virtual bool ModuleExists(const std::string& maker, const std::string& type) = 0;
    virtual void InsertModule(const TModuleData& module) = 0;
    // Every module type once, with the data LoadModule gives it: makers ascending, each
    // maker's types in store order. A type whose rows do not convert is left out. The module
    // search reads the catalogue this way; a store that can do it in one pass overrides it.
    virtual std::vector<TModuleData> ListModules();
    // What a reader that keeps ListModules compares: the same text while the module rows
    // are as they were, another one once this object or anyone else may have changed them.
    // nullopt when the store cannot tell; the reader then reads again.
    virtual std::optional<std::string> ModulesVersion() { return std::nullopt; }
};

inline std::vector<TModuleData> Catalogue::ListModules() {
    std::vector<TModuleData> out;
    std::vector<std::string> makers = ListModuleMakers();
    makers.erase(std::unique(makers.begin(), makers.end()), makers.end());
    for (const std::string& maker : makers) {
        std::set<std::string> seen;
        for (const std::string& type : ListModuleTypes(maker)) {
            if (!seen.insert(type).second) continue;
            try {
                if (auto module = LoadModule(maker, type)) out.push_back(std::move(*module));
            } catch (const CatalogueError&) {
                // a row that does not convert: the type cannot be checked, so it is not offered
            }
        }
    }
    return out;
}

// The one lookup of user texts, keyed by the designed English text.
class UserTexts {
public:
    virtual ~UserTexts() = default;
    virtual std::string text(const std::string& designed) const = 0;
};

// The program's name: the title of its message boxes, the creator of its PDF files.
inline constexpr const char* kProgramName = "JUV Design";

// Message boxes: plain, captioned with the program's name, one OK button, modal.
class Messages {
public:
    virtual ~Messages() = default;
    virtual void show(const std::string& text) = 0;
    // A message with a cause the designer may unfold (the message box's detailed text); a
    // port that has no place for it shows the text alone.
    virtual void showDetailed(const std::string& text, const std::string& detail) {
        (void)detail;
        show(text);
    }
};

// The words of the failure being handled, for a message's detailed text: "" outside a
// handler or for a throw of something that is not an exception.
inline std::string currentFailure() {
    const std::exception_ptr failure = std::current_exception();
    if (!failure) return {};
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return {};
    }
}

// Until a dictionary is loaded every text is shown as designed.
class DesignedTexts : public UserTexts {
public:
    std::string text(const std::string& designed) const override { return designed; }
};

}  // namespace juv
