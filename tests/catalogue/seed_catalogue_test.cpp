// The seed catalogue that the build puts beside the executable.
#include <QFileInfo>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "catalogue/schema.h"
#include "catalogue/sql_catalogue.h"
#include "tests/catalogue/catalogue_file.h"

using namespace Qt::StringLiterals;

namespace juv {
namespace {

// The inverter page's fixed model list.
const std::vector<std::string> kModels = {
    "JUV-R1K5",     "JUV-R1K5-UK", "JUV-R1K5LV",   "JUV-R1K5TL", "JUV-R1K5TL-AU", "JUV-R2KTL",
    "JUV-R2KTL-AU", "JUV-R2K2",    "JUV-R2K2-UK",  "JUV-R2K5",   "JUV-R2K5-UK",   "JUV-R3KTL",
    "JUV-R3KTL-AU", "JUV-R4KTL",   "JUV-R4KTL-AU", "JUV-R4K6TL", "JUV-R4K6TL-AU", "JUV-R5K",
    "JUV-R6K",      "JUV-R10K",    "JUV-R20K",     "JUV-R30K",   "JUV-R50K",      "JUV-R100K",
    "JUV-R250K",    "JUV-R250KTL", "JUV-R500KTL"};

class SeedCatalogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!QFileInfo::exists(path)) GTEST_SKIP() << "no seed catalogue at " << path.toStdString();
    }
    const QString path = QStringLiteral(JUV_BIN_DIR "/catalogue.sqlite");
    SqlCatalogue catalogue{path};
};

TEST_F(SeedCatalogueTest, HoldsEverySiteWithItsClimate) {
    const auto countries = catalogue.ListCountries();
    ASSERT_TRUE(std::is_sorted(countries.begin(), countries.end()));
    const std::set<std::string> distinct(countries.begin(), countries.end());
    std::size_t sites = 0;
    for (const std::string& country : distinct) {
        for (const std::string& city : catalogue.ListCities(country)) {
            TSiteClimate site;
            ASSERT_TRUE(catalogue.LoadSite(country, city, site)) << country << "/" << city;
            EXPECT_GE(site.latitude, -90);
            EXPECT_LE(site.latitude, 90);
            EXPECT_GE(*std::min_element(site.monthly.begin(), site.monthly.end()), 0) << city;
            ++sites;
        }
    }
    EXPECT_EQ(countries.size(), 518u);
    EXPECT_EQ(sites, 518u);

    TSiteClimate berlin;
    ASSERT_TRUE(catalogue.LoadSite("Germany", "Berlin", berlin));
    // Yearly sum of the source's monthly values: 999.6 kWh/m2.
    double year = 0;
    for (const double month : berlin.monthly) year += month;
    EXPECT_NEAR(year, 999.6, 0.05);
    TSiteClimate chad;
    EXPECT_TRUE(catalogue.LoadSite("Chad", "N'Djamena", chad));
}

TEST_F(SeedCatalogueTest, HoldsEveryModule) {
    const auto makers = catalogue.ListModuleMakers();
    EXPECT_EQ(makers.size(), 16801u);
    EXPECT_TRUE(std::is_sorted(makers.begin(), makers.end()));
    // The source names 198 makers, counting its header line; there are 197.
    const std::set<std::string> distinct(makers.begin(), makers.end());
    EXPECT_EQ(distinct.size(), 197u);
    EXPECT_EQ(distinct.count("Jinko Solar Co., Ltd"), 1u);
    for (const std::string& maker : distinct) {
        EXPECT_EQ(maker.find("._"), std::string::npos) << maker;
        EXPECT_EQ(maker.find("_ "), std::string::npos) << maker;
    }

    const auto types = catalogue.ListModuleTypes("Ablytek");
    ASSERT_FALSE(types.empty());
    EXPECT_EQ(types.front(), "6MN6A270");
    const auto module = catalogue.LoadModule("Ablytek", "6MN6A270");
    ASSERT_TRUE(module.has_value());
    EXPECT_EQ(module->power, 270.64);
    EXPECT_EQ(module->MPP_V, 30.72);
    EXPECT_EQ(module->kailu_kx, -0.3137);
    EXPECT_EQ(module->mpp_mx, -138.5);
}

TEST_F(SeedCatalogueTest, HoldsEveryInverterModelWithAPicture) {
    for (const std::string& model : kModels) {
        SCOPED_TRACE(model);
        const auto inverter = catalogue.LoadInverter(model);
        ASSERT_TRUE(inverter.has_value());
        EXPECT_GT(inverter->MPP_min_value, 0);
        EXPECT_GT(inverter->max_v_value, inverter->MPP_min_value);
        EXPECT_GT(inverter->xiaolv_zuida_value, inverter->xiaolv_erding_value);
        EXPECT_LT(inverter->xiaolv_zuida_value, 1);
        QImage picture;
        ASSERT_TRUE(picture.loadFromData(reinterpret_cast<const uchar*>(inverter->pic.data()),
                                         static_cast<int>(inverter->pic.size()), "JPG"));
        EXPECT_GE(picture.width(), 200);
    }
    const auto r4ktl = catalogue.LoadInverter("JUV-R4KTL");
    EXPECT_EQ(r4ktl->input_maxI, "12");
    EXPECT_EQ(r4ktl->geli_type, "Transformerless");
    EXPECT_EQ(catalogue.LoadInverter("JUV-R3KTL")->power_DC_MAX, "3.3");
}

TEST_F(SeedCatalogueTest, TablesAreTheDeclaredOnes) {
    fixtures::CatalogueFile seed(QStringList{}, path);
    for (const schema::Table* table : schema::kTables) {
        SCOPED_TRACE(std::string(table->name));
        QStringList declared;
        for (const schema::Column& column : table->columns) {
            declared << QString::fromLatin1(column.name.data(), qsizetype(column.name.size()));
        }
        // Types as the declaration says: numbers of the data sheet stay text.
        const QStringList types = seed.rows(
            "SELECT name, type FROM pragma_table_info('" +
            QString::fromLatin1(table->name.data(), qsizetype(table->name.size())) + "')");
        QStringList names;
        for (const QString& row : types) names << row.section(u'|', 0, 0);
        EXPECT_EQ(names, declared);
        for (qsizetype i = 0; i < types.size() && i < declared.size(); ++i) {
            const schema::Column& column = table->columns[static_cast<std::size_t>(i)];
            const QString type = types[i].section(u'|', 1);
            EXPECT_EQ(type == u"TEXT"_s, column.kind == schema::Kind::Text || column.keepsText)
                << types[i].toStdString();
        }
    }
}

}  // namespace
}  // namespace juv
