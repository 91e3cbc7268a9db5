// The tests' memory catalogue reads its texts as the SQLite catalogue does: a value the
// program refuses is refused there too, and what the program takes it takes alike.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "catalogue/sql_catalogue.h"
#include "tests/catalogue/catalogue_file.h"
#include "tests/workflow/memory_catalogue.h"

namespace juv {
namespace {

using testing::MemoryCatalogue;

// The latitude and height of a site, or nothing when the read fails.
std::optional<std::pair<int, double>> readBack(Catalogue& catalogue) {
    TSiteClimate site;
    try {
        if (!catalogue.LoadSite("Spain", "Madrid", site)) return std::nullopt;
    } catch (const CatalogueError&) {
        return std::nullopt;
    }
    return std::pair{site.height, site.latitude};
}

TEST(MemoryCatalogue, ConvertsTextsAsTheSqlCatalogue) {
    struct Case {
        const char* height;
        const char* latitude;
        std::optional<std::pair<int, double>> read;  // nothing: both refuse the row
    };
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
        file.site("Spain", "Madrid", c.height, c.latitude, fixtures::months("100"));
        SqlCatalogue sql(file.path());

        MemoryCatalogue memory;
        MemoryCatalogue::Row row = {{"country", "Spain"},
                                    {"city", "Madrid"},
                                    {"height", c.height},
                                    {"latitude", c.latitude}};
        for (const schema::Column* month : siteReadColumns().subspan(2)) {
            row[std::string(month->name)] = "100";
        }
        memory.sites.push_back(row);

        EXPECT_EQ(readBack(sql), c.read);
        EXPECT_EQ(readBack(memory), c.read);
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
