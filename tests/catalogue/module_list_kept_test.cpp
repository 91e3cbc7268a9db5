// The module list the sizing assistant keeps between two openings of the module dialog: read
// once while the catalogue's modules stay as they are, read again once they changed, on
// either engine; and the version of the modules that tells.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/sql_catalogue.h"
#include "tests/catalogue/catalogue_store.h"
#include "tests/workflow/message_log.h"
#include "tools/scenario/scenario.h"
#include "workflow/design_workflow.h"
#include "workflow/entry_forms.h"
#include "workflow/sizing_assistant.h"

namespace juv {
namespace {

using Strings = std::vector<std::string>;

// Adds one panel_info row through the store's insert, with the given maker, type and power and
// fixed values in the other twelve columns. Any store with a matching insert can be passed.
template <class Store>
void addModule(Store& store, const QString& maker, const QString& type,
               const QVariant& power = "250") {
    store.insert(
        QStringLiteral("panel_info"),
        {"product_name", "strings_type", "power", "MPP_V", "mpp_i", "kailu_V", "duanlu_i",
         "panel_maxv", "efficient", "area", "material", "kailu_kx", "duanlu_dx", "mpp_mx", "i_mx"},
        {maker, type, power, "30", "8.33", "37.5", "8.9", "1000", "15.3", "1.63", "Mono", "-0.33",
         "0.05", "-118.8", "0"});
}

// The store under the catalogue, counting the whole-list reads asked of it.
class CountingCatalogue final : public Catalogue {
public:
    // Holds only a reference, so the SqlCatalogue must outlive this object, as the fixture's
    // TearDown order ensures.
    explicit CountingCatalogue(SqlCatalogue& inner) : inner_(inner) {}
    // Incremented only by ListModules; every other call passes straight to the inner catalogue
    // uncounted.
    int listReads = 0;

    void BeginWrite() override { inner_.BeginWrite(); }
    void CommitWrite() override { inner_.CommitWrite(); }
    void RollbackWrite() noexcept override { inner_.RollbackWrite(); }
    std::vector<std::string> ListCountries() override { return inner_.ListCountries(); }
    std::vector<std::string> ListCities(const std::string& country) override {
        return inner_.ListCities(country);
    }
    bool LoadSite(const std::string& country, const std::string& city,
                  TSiteClimate& site) override {
        return inner_.LoadSite(country, city, site);
    }
    std::vector<std::string> ListModuleMakers() override { return inner_.ListModuleMakers(); }
    std::vector<std::string> ListModuleTypes(const std::string& maker) override {
        return inner_.ListModuleTypes(maker);
    }
    std::optional<TModuleData> LoadModule(const std::string& maker,
                                          const std::string& type) override {
        return inner_.LoadModule(maker, type);
    }
    std::optional<TInverterData> LoadInverter(const std::string& model) override {
        return inner_.LoadInverter(model);
    }
    bool InverterExists(const std::string& model) override { return inner_.InverterExists(model); }
    void InsertInverter(const TInverterData& inverter) override { inner_.InsertInverter(inverter); }
    bool StoreInverterPicture(const std::string& model, const std::string& jpeg) override {
        return inner_.StoreInverterPicture(model, jpeg);
    }
    bool ModuleExists(const std::string& maker, const std::string& type) override {
        return inner_.ModuleExists(maker, type);
    }
    void InsertModule(const TModuleData& module) override { inner_.InsertModule(module); }
    std::vector<TModuleData> ListModules() override {
        ++listReads;
        return inner_.ListModules();
    }
    // Forwarded so the assistant sees the SQL catalogue's real version. The interface's own answer
    // would make it read at every opening, as the last test shows.
    std::optional<std::string> ModulesVersion() override { return inner_.ModulesVersion(); }

private:
    SqlCatalogue& inner_;
};

class KeptModuleList : public fixtures::EachEngine {
protected:
    void SetUp() override {
        EachEngine::SetUp();
        // When the base skips this engine, nothing is built.
        if (IsSkipped()) return;
        addModule(*store, "Acme", "X1");
        addModule(*store, "Zeta", "Z1");
        // Built in layers: the SQL catalogue over the store, the counter over it, the workflow
        // over the counter. Every list read the workflow asks for therefore passes through the
        // count.
        sql = std::make_unique<SqlCatalogue>(store->settings());
        counting = std::make_unique<CountingCatalogue>(*sql);
        workflow = std::make_unique<DesignWorkflow>(*counting, texts, messages, app);
        workflow->createMainWindow();
    }
    void TearDown() override {
        // Released in the reverse order of building, each before the object it refers to.
        workflow.reset();
        counting.reset();
        sql.reset();
        store.reset();
    }
    // What the module dialog asks as it opens: the types it will search.
    Strings opening() {
        SizingAssistant& sizing = workflow->sizing();
        // Same order as the dialog: first the assistant drops its kept list if the modules
        // changed, then the list is asked for. The types come back in the list's order.
        sizing.forgetModuleListIfChanged();
        Strings types;
        for (const TModuleData& m : sizing.moduleList()) types.push_back(m.strings_type);
        return types;
    }

    std::unique_ptr<SqlCatalogue> sql;
    std::unique_ptr<CountingCatalogue> counting;
    DesignedTexts texts;
    RecordedMessages messages;
    ApplicationState app;
    std::unique_ptr<DesignWorkflow> workflow;
};

// The suite runs once per engine, each instance named by fixtures::engineName.
INSTANTIATE_TEST_SUITE_P(Engines, KeptModuleList,
                         ::testing::Values(schema::Engine::Sqlite, schema::Engine::Postgres),
                         fixtures::engineName);

TEST_P(KeptModuleList, IsReadOnceWhileNothingChanges) {
    EXPECT_EQ(opening(), (Strings{"X1", "Z1"}));
    // Other reads, the pages' own among them, change nothing.
    EXPECT_TRUE(sql->LoadModule("Acme", "X1").has_value());
    EXPECT_EQ(sql->ListModuleMakers(), (Strings{"Acme", "Zeta"}));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(opening(), (Strings{"X1", "Z1"}));
    // One read for four openings.
    EXPECT_EQ(counting->listReads, 1);
}

TEST_P(KeptModuleList, IsReadAgainAfterAnyChangeOfTheModules) {
    ASSERT_EQ(opening(), (Strings{"X1", "Z1"}));
    testing::MessageLog form;
    const Strings entries = {"Acme", "X2",  "300",  "31",   "9.7",  "38",   "10.2", "1000",
                             "18",   "1.6", "Mono", "-0.3", "0.05", "-120", "0"};
    struct Change {
        const char* what;
        std::function<void()> make;
        Strings types;
    };
    // The changes are made one after another on the same catalogue, so each case's expected types
    // include what the earlier changes left. X2 from the form stays through the rest; X3 comes and
    // then drops out.
    const std::vector<Change> changes = {
        {"the module entry form",
         [&] {
             // The form writes through the counting catalogue, the same one the workflow reads.
             EXPECT_EQ(moduleEntryOk(entries, *counting, texts, form, form), EntryOutcome::Saved);
         },
         {"X1", "X2", "Z1"}},
        {"another program adds a module",
         [&] { addModule(*store, "Acme", "X3"); },
         {"X1", "X2", "X3", "Z1"}},
        {"another program changes a module's data, not its name",
         [&] {
             store->exec("UPDATE panel_info SET power = ? WHERE strings_type = ?", {"0", "X3"});
         },
         {"X1", "X2", "Z1"}},  // a module of 0 W cannot exist: the search leaves it out
        {"another program removes a module",
         [&] { store->exec("DELETE FROM panel_info WHERE strings_type = ?", {"Z1"}); },
         {"X1", "X2"}},
    };
    // The first opening above made one read. Each change must add exactly one read, and the
    // opening right after it none.
    int reads = 1;
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.make();
        EXPECT_EQ(opening(), change.types);
        EXPECT_EQ(counting->listReads, ++reads);
        // And kept again from there.
        EXPECT_EQ(opening(), change.types);
        EXPECT_EQ(counting->listReads, reads);
    }
}

// What a write rolled back leaves: a list read inside it saw a module that is gone.
TEST_P(KeptModuleList, IsReadAgainAfterAWriteRolledBack) {
    // A copy of an existing module under a new type name, inserted inside a write that is never
    // committed.
    TModuleData module = *sql->LoadModule("Acme", "X1");
    module.strings_type = "X9";
    sql->BeginWrite();
    sql->InsertModule(module);
    // The opening inside the open write sees X9, so the list kept at that point holds a module the
    // rollback removes.
    ASSERT_EQ(opening(), (Strings{"X1", "X9", "Z1"}));
    sql->RollbackWrite();
    EXPECT_EQ(opening(), (Strings{"X1", "Z1"}));
    // Two reads: one inside the write and one after the rollback, so the rollback must itself
    // count as a change of the modules.
    EXPECT_EQ(counting->listReads, 2);
}

// A bare catalogue that stores nothing and leaves ModulesVersion to the interface, counting its
// ListModules calls.
TEST(KeptModuleListVersion, AStoreThatCannotTellIsReadAtEveryOpening) {
    // The interface's own answer: no version, so nothing is kept across openings.
    class Unversioned : public Catalogue {
    public:
        void BeginWrite() override {}
        void CommitWrite() override {}
        void RollbackWrite() noexcept override {}
        std::vector<std::string> ListCountries() override { return {}; }
        std::vector<std::string> ListCities(const std::string&) override { return {}; }
        bool LoadSite(const std::string&, const std::string&, TSiteClimate&) override {
            return false;
        }
        std::vector<std::string> ListModuleMakers() override { return {}; }
        std::vector<std::string> ListModuleTypes(const std::string&) override { return {}; }
        std::optional<TModuleData> LoadModule(const std::string&, const std::string&) override {
            return std::nullopt;
        }
        std::optional<TInverterData> LoadInverter(const std::string&) override {
            return std::nullopt;
        }
        bool InverterExists(const std::string&) override { return false; }
        void InsertInverter(const TInverterData&) override {}
        bool StoreInverterPicture(const std::string&, const std::string&) override { return false; }
        bool ModuleExists(const std::string&, const std::string&) override { return false; }
        void InsertModule(const TModuleData&) override {}
        std::vector<TModuleData> ListModules() override {
            ++reads;
            return {};
        }
        int reads = 0;
    } catalogue;
    DesignedTexts texts;
    RecordedMessages messages;
    ApplicationState app;
    // No main window is created; only the sizing assistant is used.
    DesignWorkflow workflow(catalogue, texts, messages, app);
    for (int i = 0; i < 2; ++i) {
        workflow.sizing().forgetModuleListIfChanged();
        workflow.sizing().moduleList();
    }
    // Both openings read the list.
    EXPECT_EQ(catalogue.reads, 2);
}

}  // namespace
}  // namespace juv
