// A design workflow over a small in-memory catalogue, driven by user events to
// a finished design, for the report tests.
#pragma once

#include <QByteArray>
#include <QString>
#include <map>
#include <string>
#include <vector>

#include "engine/ports.h"
#include "workflow/design_workflow.h"

namespace juv::test {

// The Qt application the report needs for fonts, pictures and the preview.
void ensureGuiApplication();

// A small JPEG of one colour.
QByteArray jpegOf(Qt::GlobalColor colour);

class FakeCatalogue : public Catalogue {
public:
    std::map<std::string, std::vector<std::string>> cities;
    std::map<std::string, std::vector<std::string>> types;  // maker -> types
    std::map<std::string, TModuleData> modules;             // maker + "|" + type
    std::map<std::string, TInverterData> inverters;         // model -> data sheet

    std::vector<std::string> ListCountries() override;
    std::vector<std::string> ListCities(const std::string& country) override;
    bool LoadSite(const std::string& country, const std::string& city, TSiteClimate& site) override;
    std::vector<std::string> ListModuleMakers() override;
    std::vector<std::string> ListModuleTypes(const std::string& maker) override;
    std::optional<TModuleData> LoadModule(const std::string& maker,
                                          const std::string& type) override;
    std::optional<TInverterData> LoadInverter(const std::string& model) override;
    bool InverterExists(const std::string& model) override;
    void InsertInverter(const TInverterData&) override {}
    bool StoreInverterPicture(const std::string&, const std::string&) override { return false; }
    bool ModuleExists(const std::string&, const std::string&) override { return false; }
    void InsertModule(const TModuleData&) override {}
};

class RecordingMessages : public Messages {
public:
    void show(const std::string& text) override { shown.push_back(text); }
    std::vector<std::string> shown;
};

// One string's inputs: maker and type by their list texts, and the two counts.
struct StringInput {
    std::string maker, type, strings, perString;
};

// The catalogue holds one site ("Berlin" in "Deutschland"), the makers and types
// of `makers()` and every inverter model (with a red picture, except "JUV-R5K").
class ReportFixture {
public:
    ReportFixture();

    // Country, city, inverter model, then the strings that have input, in order.
    void design(const std::string& model, const std::vector<StringInput>& strings);
    void setString(StringId s, const StringInput& input);

    DesignWorkflow& workflow() { return workflow_; }
    PageModel& page() { return workflow_.page(); }
    const TModuleData& module(const std::string& maker, const std::string& type) const;

    FakeCatalogue catalogue;
    RecordingMessages messages;

private:
    DesignedTexts texts_;
    ApplicationState app_;
    DesignWorkflow workflow_;
};

// Module makers and types of the fixture catalogue; brackets and semicolons
// included on purpose.
inline const std::string kMakerBracket = "Sun [Power]; Ltd";
inline const std::string kTypeBracket = "SP-245 [mono]; black";
inline const std::string kMakerPlain = "Helio";
inline const std::string kTypePlain = "H-190";
inline const std::string kTypeSmall = "H-100";

}  // namespace juv::test
