// The tests' memory catalogue reads its texts as the SQLite catalogue does: a value the
// program refuses is refused there too, and what the program takes it takes alike.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/sql_catalogue.h"
#include "tests/catalogue/catalogue_file.h"
#include "tests/catalogue/catalogue_store.h"
#include "tests/workflow/memory_catalogue.h"

namespace juv {
namespace {

using testing::MemoryCatalogue;

// The latitude and height of a site, or nothing when the read fails.
std::optional<std::pair<int, double>> readBack(Catalogue& catalogue) {
    TSiteClimate site;
    try {
        // A refusal may come as false or as a CatalogueError. Both give nothing, so a catalogue
        // that returns false and one that throws compare equal.
        if (!catalogue.LoadSite("Spain", "Madrid", site)) return std::nullopt;
    } catch (const CatalogueError&) {
        return std::nullopt;
    }
    // The pair holds the height first, then the latitude, as Case::read does.
    return std::pair{site.height, site.latitude};
}

TEST(MemoryCatalogue, ConvertsTextsAsTheSqlCatalogue) {
    struct Case {
        const char* height;
        const char* latitude;
        std::optional<std::pair<int, double>> read;  // nothing: both refuse the row
    };
    // Taken: a leading plus, surrounding spaces, and a fraction without a leading digit. Refused:
    // an exponent, hexadecimal, a decimal comma, "inf", an empty text, and a height written with a
    // fraction or an exponent.
    const std::vector<Case> cases = {
        {"667", "40.4", std::pair{667, 40.4}},
        {"667", "+5", std::pair{667, 5.0}},
        {"+667", " -40.5 ", std::pair{667, -40.5}},
        {"667", ".5", std::pair{667, 0.5}},
        {"667", "1e3", std::nullopt},
        {"667", "0x10", std::nullopt},
        {"667", "3,3", std::nullopt},
        {"667", "inf", std::nullopt},
        {"667", "", std::nullopt},
        {"667.0", "40", std::nullopt},
        {"6e2", "40", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.height) + " / " + c.latitude);
        fixtures::CatalogueFile file;
        // The SQLite file gets one Madrid row with every month "100", and the memory row below is
        // built to match it.
        file.site("Spain", "Madrid", c.height, c.latitude, fixtures::months("100"));
        SqlCatalogue sql(file.path());

        MemoryCatalogue memory;
        MemoryCatalogue::Row row = {{"country", "Spain"},
                                    {"city", "Madrid"},
                                    {"height", c.height},
                                    {"latitude", c.latitude}};
        // Every read column past the first two gets "100", as the file's months were given.
        for (const schema::Column* month : siteReadColumns().subspan(2)) {
            row[std::string(month->name)] = "100";
        }
        memory.sites.push_back(row);

        // Each catalogue is compared with the expected result, not with the other, so the two
        // cannot pass by agreeing on a wrong value.
        EXPECT_EQ(readBack(sql), c.read);
        EXPECT_EQ(readBack(memory), c.read);
    }
}

TEST(MemoryCatalogue, TakesSiteTemperaturesAsTheSqlCatalogue) {
    struct Case {
        const char* july;
        std::optional<double> taken;  // nothing: both load the site without temperatures
    };
    // Taken values here lie from -90 to 60: "+60" and "-90" are kept, "60.01" and "-91" are not. A
    // refused July leaves the site with no temperatures at all, not with the eleven other months.
    const std::vector<Case> cases = {
        {"25.5", 25.5}, {" 25 ", 25.0}, {"+60", 60.0}, {"-90", -90.0}, {"60.01", {}}, {"-91", {}},
        {"", {}},       {"warm", {}},   {"2e1", {}},   {"25,5", {}},   {"nan", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("July \"") + c.july + "\"");
        const auto file = fixtures::CatalogueStore::make(schema::Engine::Sqlite);
        // The temperature columns are added before any row is written.
        file->siteTemperatureColumns(true);
        file->site("Spain", "Madrid", "667", "40.4", fixtures::months("100"));
        std::array<QVariant, 12> temperatures = fixtures::months("10");
        // Index 6 is the seventh month, July; the other eleven months stay "10".
        temperatures[6] = c.july;
        file->siteTemperatures("Spain", "Madrid", temperatures);
        SqlCatalogue sql(file->settings());

        MemoryCatalogue memory;
        MemoryCatalogue::Row row = {
            {"country", "Spain"}, {"city", "Madrid"}, {"height", "667"}, {"latitude", "40.4"}};
        for (const schema::Column* month : siteReadColumns().subspan(2)) {
            row[std::string(month->name)] = "100";
        }
        for (const schema::Column& month : schema::kSiteTemperatures) {
            row[std::string(month.name)] = "10";
        }
        // Set after the loop, so July's text replaces the "10" written there.
        row["temp_jul"] = c.july;
        memory.sites.push_back(row);

        std::optional<std::array<double, 12>> expected;
        if (c.taken) {
            expected = std::array<double, 12>{10, 10, 10, 10, 10, 10, *c.taken, 10, 10, 10, 10, 10};
        }
        for (Catalogue* catalogue :
             {static_cast<Catalogue*>(&sql), static_cast<Catalogue*>(&memory)}) {
            TSiteClimate site;
            // The site must load in every case; only ownTemperatures tells a taken July from a
            // refused one.
            ASSERT_TRUE(catalogue->LoadSite("Spain", "Madrid", site));
            EXPECT_EQ(site.ownTemperatures, expected);
        }
    }
}

TEST(MemoryCatalogue, WritesRowsAsTheSqlCatalogue) {
    TModuleData module;
    module.product_name = "Acme";
    module.strings_type = "X1";
    module.power = 450;
    module.MPP_V = 30.25;
    module.kailu_kx = -0.33;
    module.material = "POLY";

    fixtures::CatalogueFile file;
    SqlCatalogue sql(file.path());
    sql.InsertModule(module);
    MemoryCatalogue memory;
    memory.InsertModule(module);

    // Rows are compared as text in column order. The file's row comes back with its fields joined
    // by '|', so the memory's fields are joined the same way. This checks how 30.25, -0.33 and the
    // unset fields are written.
    const QStringList columns = fixtures::columnNames(schema::kModules);
    const QStringList stored = file.rows("SELECT " + columns.join(u',') + " FROM panel_info");
    ASSERT_EQ(stored.size(), 1);
    QStringList remembered;
    for (const QString& column : columns) {
        remembered << QString::fromStdString(memory.modules.at(0).at(column.toStdString()));
    }
    EXPECT_EQ(stored.front(), remembered.join(u'|'));
}

}  // namespace
}  // namespace juv
