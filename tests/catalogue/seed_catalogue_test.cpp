// The seed catalogue that the build puts beside the executable.
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "catalogue/schema.h"
#include "catalogue/sql_catalogue.h"
#include "tests/catalogue/catalogue_file.h"
#include "textfiles/csv_table.h"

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

// Reads a whole CSV file. A file that cannot be opened gives an empty table, which the row-count
// assertions then reject.
CsvTable csvFile(const char* path) {
    QFile file(QString::fromUtf8(path));
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    return CsvTable::parse(std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

class SeedCatalogueTest : public ::testing::Test {
protected:
    // The member catalogue is constructed with the fixture, before this check runs; only the tests
    // are skipped when the file is missing.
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
        const std::vector<std::string> cities = catalogue.ListCities(country);
        // A name once in each country's list, the list in alphabetical order.
        EXPECT_EQ(std::set<std::string>(cities.begin(), cities.end()).size(), cities.size())
            << country;
        for (const std::string& city : cities) {
            TSiteClimate site;
            ASSERT_TRUE(catalogue.LoadSite(country, city, site)) << country << "/" << city;
            // Every site needs a latitude within ±90 and no month below 0.
            EXPECT_GE(site.latitude, -90);
            EXPECT_LE(site.latitude, 90);
            EXPECT_GE(*std::min_element(site.monthly.begin(), site.monthly.end()), 0) << city;
            ++sites;
        }
    }
    // The 518 prepared sites and 3,957 more GeoNames cities of 100,000 people.
    EXPECT_EQ(countries.size(), 244u);  // each country once
    EXPECT_EQ(sites, 4475u);
    EXPECT_EQ(distinct.size(), 244u);

    TSiteClimate berlin;
    ASSERT_TRUE(catalogue.LoadSite("Germany", "Berlin", berlin));
    // Yearly sum of the source's monthly values: 999.6 kWh/m2.
    double year = 0;
    for (const double month : berlin.monthly) year += month;
    // Allows 0.05 either way around the source's yearly total.
    EXPECT_NEAR(year, 999.6, 0.05);
    TSiteClimate chad;
    // A city name with an apostrophe must load too.
    EXPECT_TRUE(catalogue.LoadSite("Chad", "N'Djamena", chad));

    const std::vector<std::string> german = catalogue.ListCities("Germany");
    // Gives the index of a city in the German list; a missing city gives the list's size.
    const auto at = [&](const char* city) {
        return std::find(german.begin(), german.end(), city) - german.begin();
    };
    // Accents and letter case do not move a name.
    EXPECT_LT(at("Köln"), at("Krefeld"));
    EXPECT_LT(at("Mönchengladbach"), at("Mülheim"));
    EXPECT_LT(at("Mülheim"), at("Munich"));
    EXPECT_EQ(german.front(), "Aachen");
}

// The prepared sites keep their rows: every design that names one finds the same data.
TEST_F(SeedCatalogueTest, ThePreparedSitesKeepTheirData) {
    // The prepared sites file, whose 518 rows must all be in the catalogue.
    const CsvTable prepared = csvFile(JUV_DATA_DIR "/sites.csv");
    ASSERT_EQ(prepared.rows.size(), 518u);
    const auto field = [&](const CsvRow& row, const char* column) {
        return row[static_cast<std::size_t>(prepared.column(column))];
    };
    const char* months[] = {"ghi_jan", "ghi_feb", "ghi_mar", "ghi_apr", "ghi_may", "ghi_jun",
                            "ghi_jul", "ghi_aug", "ghi_sep", "ghi_oct", "ghi_nov", "ghi_dec"};
    for (const CsvRow& row : prepared.rows) {
        SCOPED_TRACE(field(row, "city"));
        TSiteClimate site;
        ASSERT_TRUE(catalogue.LoadSite(field(row, "country"), field(row, "city"), site));
        EXPECT_EQ(site.height, std::stoi(field(row, "height_m")));
        // Exact equality: the stored double must be what std::stod makes of the source text.
        EXPECT_EQ(site.latitude, std::stod(field(row, "latitude")));
        for (std::size_t m = 0; m < 12; ++m) {
            EXPECT_EQ(site.monthly[m], std::stod(field(row, months[m])));
        }
    }
}

// Augsburg (48.3715 N, 10.8985 E) against cell (48, 10) of the grid as the source has it:
// monthly mean daily values times the days of the month.
TEST_F(SeedCatalogueTest, AugsburgHasTheIrradiationOfItsGridCell) {
    const CsvTable grid = csvFile(JUV_DATA_DIR "/irradiation_grid.csv");
    // 64,800 rows is 180 × 360, one cell per whole degree of latitude and longitude.
    ASSERT_EQ(grid.rows.size(), 64800u);
    const int lat = grid.column("Lat");
    const int lon = grid.column("Lon");
    const auto cell = std::find_if(grid.rows.begin(), grid.rows.end(), [&](const CsvRow& row) {
        // The cell is matched by the text of its Lat and Lon fields.
        return row[std::size_t(lat)] == "48" && row[std::size_t(lon)] == "10";
    });
    ASSERT_NE(cell, grid.rows.end());
    // Days of a non-leap year; each daily mean is multiplied by its month's days.
    const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    TSiteClimate augsburg;
    ASSERT_TRUE(catalogue.LoadSite("Germany", "Augsburg", augsburg));
    const auto stored = catalogue.LoadGridCell(48, 10);
    ASSERT_TRUE(stored.has_value());
    for (std::size_t m = 0; m < 12; ++m) {
        SCOPED_TRACE(months[m]);
        const double daily = std::stod((*cell)[std::size_t(grid.column(months[m]))]);
        // For example, a daily mean of 1.5 in April gives 45.0. The stored month may differ from
        // it by 0.05, plus a little slack for floating error.
        EXPECT_NEAR(augsburg.monthly[m], daily * days[m], 0.05 + 1e-9);
        // The grid cell as stored must hold exactly the values the site holds.
        EXPECT_EQ((*stored)[m], augsburg.monthly[m]);
    }
    EXPECT_EQ(augsburg.height, 489);  // GeoNames' elevation
    EXPECT_EQ(augsburg.latitude, 48.3715);
    // A point a few hundredths of a degree from Augsburg must find Augsburg within 1 km.
    const auto nearest = catalogue.NearestSite(48.37, 10.9);
    ASSERT_TRUE(nearest.has_value());
    EXPECT_EQ(nearest->city, "Augsburg");
    EXPECT_LT(nearest->distanceKm, 1);
    EXPECT_EQ(catalogue.rowCount(schema::kGrid), 64800);
    // Latitude 90 has no cell.
    EXPECT_FALSE(catalogue.LoadGridCell(90, 0).has_value());
}
// Every row's value of one column, ascending in byte order, the repeats that follow each other
// dropped: how the start-up lists were made when every row was read.
std::vector<std::string> everyRowOnce(const QString& path, const QString& table,
                                      const QString& column) {
    std::vector<std::string> names;
    const QString connection = QStringLiteral("every-row");
    {
        // A separate named connection, opened read-only, so this scan shares nothing with the
        // fixture's catalogue.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        EXPECT_TRUE(db.open());
        QSqlQuery query(db);
        // Sorted by BINARY collation, so equal names are adjacent and comparing with the last kept
        // name is enough to drop repeats.
        EXPECT_TRUE(query.exec(u"SELECT "_s + column + u" FROM "_s + table + u" ORDER BY "_s +
                               column + u" COLLATE BINARY"_s));
        while (query.next()) {
            const std::string name = query.value(0).toString().toStdString();
            if (names.empty() || names.back() != name) names.push_back(name);
        }
    }
    // The block above has ended, so db and query are already destroyed when the connection is
    // removed; Qt warns when a connection still in use is removed.
    QSqlDatabase::removeDatabase(connection);
    return names;
}

TEST_F(SeedCatalogueTest, StartUpListsNameEachOnceInTheOrderOfEveryRow) {
    const auto makers = catalogue.ListModuleMakers();
    // The start-up lists must equal this full scan: the same names, each once, in byte order.
    EXPECT_EQ(makers, everyRowOnce(path, u"panel_info"_s, u"product_name"_s));
    EXPECT_EQ(catalogue.ListCountries(), everyRowOnce(path, u"country_info"_s, u"country"_s));
    EXPECT_EQ(makers.size(), 197u);
}

// The module search's one pass over the rows gives every type as LoadModule reads it.
TEST_F(SeedCatalogueTest, ModuleListReadsEveryTypeAsLoadModuleDoes) {
    const std::vector<TModuleData> all = catalogue.ListModules();
    ASSERT_GT(all.size(), 16000u);
    // The qualified call runs the base Catalogue's ListModules instead of SqlCatalogue's override,
    // so the two ways of reading are compared over the same file.
    const std::vector<TModuleData> one = catalogue.Catalogue::ListModules();
    ASSERT_EQ(one.size(), all.size());
    // Compared as bit patterns, because == would call -0.0 equal to 0.0 and a NaN unequal to
    // itself.
    const auto bits = [](double value) { return std::bit_cast<std::uint64_t>(value); };
    for (std::size_t i = 0; i < all.size(); ++i) {
        const TModuleData& a = all[i];
        const TModuleData& b = one[i];
        // Both lists must hold the same maker and type at each index.
        ASSERT_EQ(a.product_name + '/' + a.strings_type, b.product_name + '/' + b.strings_type);
        for (double TModuleData::*field :
             {&TModuleData::power, &TModuleData::MPP_V, &TModuleData::mpp_i, &TModuleData::kailu_V,
              &TModuleData::duanlu_i, &TModuleData::area, &TModuleData::kailu_kx,
              &TModuleData::mpp_mx}) {
            ASSERT_EQ(bits(a.*field), bits(b.*field)) << a.strings_type;
        }
    }
}

TEST_F(SeedCatalogueTest, HoldsEveryModule) {
    const auto makers = catalogue.ListModuleMakers();
    EXPECT_TRUE(std::is_sorted(makers.begin(), makers.end()));
    // The source names 198 makers, counting its header line; there are 197.
    const std::set<std::string> distinct(makers.begin(), makers.end());
    EXPECT_EQ(distinct.size(), 197u);
    EXPECT_EQ(distinct.count("Jinko Solar Co., Ltd"), 1u);
    for (const std::string& maker : distinct) {
        // No maker keeps "._" or "_ ", the patterns the builder turns into commas.
        EXPECT_EQ(maker.find("._"), std::string::npos) << maker;
        EXPECT_EQ(maker.find("_ "), std::string::npos) << maker;
    }

    const auto types = catalogue.ListModuleTypes("Ablytek");
    ASSERT_FALSE(types.empty());
    EXPECT_EQ(types.front(), "6MN6A270");
    const auto module = catalogue.LoadModule("Ablytek", "6MN6A270");
    ASSERT_TRUE(module.has_value());
    // Exact values, as the source row writes them.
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
        // Each model needs a positive lowest MPP voltage below its maximum voltage, and a top
        // efficiency above the rated one but under 1.
        EXPECT_GT(inverter->MPP_min_value, 0);
        EXPECT_GT(inverter->max_v_value, inverter->MPP_min_value);
        EXPECT_GT(inverter->xiaolv_zuida_value, inverter->xiaolv_erding_value);
        EXPECT_LT(inverter->xiaolv_zuida_value, 1);
        QImage picture;
        // The stored picture must decode as a JPEG at least 200 pixels wide.
        ASSERT_TRUE(picture.loadFromData(reinterpret_cast<const uchar*>(inverter->pic.data()),
                                         static_cast<int>(inverter->pic.size()), "JPG"));
        EXPECT_GE(picture.width(), 200);
    }
    const auto r4ktl = catalogue.LoadInverter("JUV-R4KTL");
    // These data-sheet values stay text.
    EXPECT_EQ(r4ktl->input_maxI, "12");
    EXPECT_EQ(r4ktl->geli_type, "Transformerless");
    EXPECT_EQ(catalogue.LoadInverter("JUV-R3KTL")->power_DC_MAX, "3.3");
}

TEST_F(SeedCatalogueTest, TablesAreTheDeclaredOnes) {
    // The seed file opened through the test helper, for raw SQL queries.
    fixtures::CatalogueFile seed(QStringList{}, path);
    std::vector<const schema::Table*> tables(std::begin(schema::kTables),
                                             std::end(schema::kTables));
    tables.insert(tables.end(), std::begin(schema::kOptionalTables),
                  std::end(schema::kOptionalTables));
    for (const schema::Table* table : tables) {
        SCOPED_TRACE(std::string(table->name));
        // The declared columns, then the optional ones (empty in the seed).
        std::vector<const schema::Column*> columns;
        // The declared columns come first, then the optional ones, which is the order the table
        // must have.
        for (const std::span<const schema::Column> part :
             {table->columns, table->optionalColumns}) {
            for (const schema::Column& column : part) columns.push_back(&column);
        }
        QStringList declared;
        for (const schema::Column* column : columns) {
            declared << QString::fromLatin1(column->name.data(), qsizetype(column->name.size()));
        }
        // Types as the declaration says: numbers of the data sheet stay text.
        const QStringList types = seed.rows(
            "SELECT name, type FROM pragma_table_info('" +
            QString::fromLatin1(table->name.data(), qsizetype(table->name.size())) + "')");
        QStringList names;
        for (const QString& row : types) names << row.section(u'|', 0, 0);
        EXPECT_EQ(names, declared);
        // Bounded by both sizes, so a table with more or fewer columns than declared fails on the
        // names above without indexing past either list.
        for (qsizetype i = 0; i < types.size() && i < declared.size(); ++i) {
            const schema::Column& column = *columns[static_cast<std::size_t>(i)];
            const QString type = types[i].section(u'|', 1);
            // A column must be TEXT exactly when it is declared of kind Text or marked keepsText.
            EXPECT_EQ(type == u"TEXT"_s, column.kind == schema::Kind::Text || column.keepsText)
                << types[i].toStdString();
        }
    }
}

}  // namespace
}  // namespace juv
