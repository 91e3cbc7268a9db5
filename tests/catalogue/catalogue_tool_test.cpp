// juv-catalogue run as a designer runs it: create, copy, check, import-modules and
// import-site-temperatures on SQLite files and on the PostgreSQL server of the test run; and the
// one rule of what makes a row impossible.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/record_rules.h"
#include "catalogue/sql_catalogue.h"
#include "tests/catalogue/catalogue_store.h"
#include "tests/catalogue/tool_run.h"
#include "tests/module_record.h"

namespace juv {
namespace {

using fixtures::CatalogueStore;
using fixtures::tool;
using fixtures::ToolRun;
using Strings = std::vector<std::string>;

// Inserts one panel_info row for the maker "Acme" and varies only the type, Voc (kailu_V) and its
// coefficient (kailu_kx). Every other value is fixed and passed as text. Vmpp is 30, so a Voc of
// 30 or less breaks the check rule: the check test passes 29 to get "Voc 29 is not above Vmpp 30".
void module(CatalogueStore& store, const QVariant& type, const QVariant& voc, const QVariant& kx) {
    store.insert(
        "panel_info",
        {"product_name", "strings_type", "power", "MPP_V", "mpp_i", "kailu_V", "duanlu_i",
         "panel_maxv", "efficient", "area", "material", "kailu_kx", "duanlu_dx", "mpp_mx", "i_mx"},
        {"Acme", type, "250", "30", "8.3", voc, "8.9", "1000", "15", "1.6", "Mono", kx, "0.05",
         "-118.8", "0"});
}

// Builds one inverter_info row that covers every column of schema::kInverters, in schema order, so
// the row still fits if that column list changes. Only the model, max_v and pic come from the
// caller. The fixed values pass the row rules, so a row is bad only through maxV, as with "0".
void inverter(CatalogueStore& store, const QVariant& model, const QVariant& maxV,
              const QVariant& pic) {
    QStringList columns = fixtures::columnNames(schema::kInverters);
    QVariantList values;
    for (const QString& column : columns) {
        if (column == "inverter_type")
            values << model;
        else if (column == "max_v")
            values << maxV;
        else if (column == "pic")
            values << pic;
        else if (column == "MPP_min")
            values << "200";
        else if (column.startsWith("xiaolv_") && !column.endsWith("max") &&
                 !column.endsWith("ouzhou"))
            values << "0.95";
        else
            values << "3";
    }
    // The columns and values lists are built in the same loop, so they stay aligned one for one.
    store.insert("inverter_info", columns, values);
}

// A dump of every table in store order; the pictures are compared as the catalogue
// reads them.
template <class Store>
QStringList dump(Store& store, const QString& storeOrder) {
    QStringList all;
    // The tables are dumped in kTables order, each into one flat list, so two dumps are equal only
    // if every table holds the same rows in the same order.
    for (const schema::Table* table : schema::kTables) {
        QString columns = QString::fromStdString(schema::columnList(table->columns));
        // Removing the text ", pic" keeps the blob out of this text dump; the tests compare
        // pictures through LoadInverter instead.
        columns.remove(QStringLiteral(", pic"));
        all << store.rows("SELECT " + columns + " FROM " +
                          QString::fromLatin1(table->name.data(), qsizetype(table->name.size())) +
                          " ORDER BY " + storeOrder);
    }
    return all;
}

// Each TEST_P gets the store of its engine from EachEngine. Any file written under dir goes away
// with the fixture, because QTemporaryDir removes its folder by default.
class CatalogueTool : public fixtures::EachEngine {
protected:
    QTemporaryDir dir;
};

// Every TEST_P of CatalogueTool runs twice, on SQLite and on PostgreSQL, and engineName gives the
// two instances their names.
INSTANTIATE_TEST_SUITE_P(Engines, CatalogueTool,
                         ::testing::Values(schema::Engine::Sqlite, schema::Engine::Postgres),
                         fixtures::engineName);

TEST_P(CatalogueTool, CopyThereAndBackKeepsEveryRowPictureAndOrder) {
    // The cities are inserted as Munich, then Abidjan, then Berlin. ListCities("Germany") must
    // later return {"Munich", "Berlin"}, which proves that store order survives the copies and is
    // not sorted away.
    store->site("Germany", "Munich", "519", "48.1", fixtures::months("60.5"));
    store->site("Côte d'Ivoire", "Abidjan", "20", "5.3", fixtures::months("150"));
    store->site("Germany", "Berlin", "34", "52.52", fixtures::months("55"));
    // X2 goes in before X1 for the same reason: the copy must keep it first.
    module(*store, "X2", "37.5", "-0.33");
    module(*store, "X1", "38", "-0.3");
    // The explicit length 8 keeps the embedded zero byte, which a length taken from the C string
    // would cut off. The picture must come back byte for byte.
    const QByteArray picture("\xFF\xD8\x00pic\xFF\xD9", 8);
    inverter(*store, "JUV-R5K", "450", picture);
    // A null QByteArray stands for "no picture"; after two copies it must read back as an empty
    // string.
    inverter(*store, "JUV-R3K", "600", QVariant(QMetaType::fromType<QByteArray>()));

    // Into a new file, then from there into a catalogue made empty by create.
    const QString file = dir.filePath("copy.sqlite");
    const ToolRun out = tool({"copy", store->location(), file});
    ASSERT_EQ(out.status, 0) << out.errors.toStdString();
    EXPECT_TRUE(out.lines.contains("panel_info: 2 rows"));
    // Once the copy has succeeded, nothing under the ".part" name may remain beside the new file.
    EXPECT_FALSE(QFile::exists(file + ".part"));

    // Back into a catalogue made empty by create: a new file, or tables on the server.
    auto back = CatalogueStore::make(GetParam());
    QString backLocation = dir.filePath("back.sqlite");
    // On the server the fresh store already holds the three catalogue tables. They are dropped so
    // that create has an empty schema to build in, and the store's location becomes the target.
    if (back->isPostgres()) {
        back->exec("DROP TABLE country_info");
        back->exec("DROP TABLE panel_info");
        back->exec("DROP TABLE inverter_info");
        backLocation = back->location();
    }
    ASSERT_EQ(tool({"create", backLocation}).status, 0);
    // Only files are created twice here. Running create again on the existing file must fail with
    // status 2.
    if (!back->isPostgres()) {
        // A file there already is never made anew.
        EXPECT_EQ(tool({"create", backLocation}).status, 2);
    }
    const ToolRun in = tool({"copy", file, backLocation});
    ASSERT_EQ(in.status, 0) << in.errors.toStdString();

    // catalogueAt resolves a location to settings, and the assert stops the test when the location
    // is not understood.
    const auto backSettings = catalogueAt(backLocation);
    ASSERT_TRUE(backSettings);
    SqlCatalogue copied(*backSettings);
    EXPECT_EQ(copied.ListCities("Germany"), (Strings{"Munich", "Berlin"}));
    EXPECT_EQ(copied.ListModuleTypes("Acme"), (Strings{"X2", "X1"}));
    EXPECT_EQ(copied.LoadInverter("JUV-R5K")->pic, picture.toStdString());
    EXPECT_EQ(copied.LoadInverter("JUV-R3K")->pic, "");
    EXPECT_EQ(copied.LoadModule("Acme", "X1")->kailu_V, 38);
    TSiteClimate site;
    ASSERT_TRUE(copied.LoadSite("Côte d'Ivoire", "Abidjan", site));
    // Index 3 is the fourth month; every month of Abidjan was inserted as 150.
    EXPECT_EQ(site.monthly[3], 150);

    // Every row as it was, in store order.
    fixtures::CatalogueFile backFile(QStringList{}, backSettings->file);
    // Each side is sorted by its own insertion order: the source by storeOrder(), the server copy
    // by row_id and the file copy by SQLite's rowid. Equal lists therefore mean equal rows in
    // equal order.
    const QStringList original = dump(*store, store->storeOrder());
    const QStringList before = back->isPostgres() ? dump(*back, "row_id") : dump(backFile, "rowid");
    EXPECT_EQ(before, original);

    // A catalogue that holds rows takes no copy: nothing is mixed, nothing changes.
    const ToolRun again = tool({"copy", file, backLocation});
    EXPECT_EQ(again.status, 2);
    EXPECT_TRUE(again.errors.contains("not empty")) << again.errors.toStdString();
    EXPECT_EQ(back->isPostgres() ? dump(*back, "row_id") : dump(backFile, "rowid"), before);
}

// Runs on PostgreSQL only and is skipped when the test run has no server.
TEST(CatalogueToolServer, CopyOfARowTheServerCannotHoldChangesNothing) {
    auto store = CatalogueStore::make(schema::Engine::Postgres);
    if (!store) GTEST_SKIP() << fixtures::noPostgresMessage();
    // An untyped SQLite file with a height that is no number: PostgreSQL refuses it.
    auto source = CatalogueStore::make(schema::Engine::Sqlite);
    source->site("Spain", "Madrid", "667", "40.4", fixtures::months("150"));
    // SQLite stores "n/a" in the height column without complaint, but the typed server column
    // rejects it.
    source->site("Spain", "Sevilla", "n/a", "37.4", fixtures::months("180"));
    const ToolRun run = tool({"copy", source->location(), store->location()});
    EXPECT_EQ(run.status, 2);
    // Madrid, a valid row, came before the bad one, yet the count is 0. The copy keeps all rows or
    // none.
    EXPECT_EQ(store->rows("SELECT count(*) FROM country_info"), QStringList{"0"});
}

TEST_P(CatalogueTool, CopyIntoAnEmptyDatabaseMakesTheTablesAsCreateDoes) {
    store->site("Germany", "Berlin", "34", "52.52", fixtures::months("55"));
    module(*store, "X1", "37.5", "-0.33");
    // An empty database: a schema without tables on the server, an empty file.
    auto target = CatalogueStore::make(GetParam());
    QString location = dir.filePath("empty.sqlite");
    // Dropping every table in kTables leaves a schema with no tables at all. This is the server's
    // form of an empty database.
    if (target->isPostgres()) {
        for (const schema::Table* table : schema::kTables)
            target->exec("DROP TABLE " +
                         QString::fromLatin1(table->name.data(), qsizetype(table->name.size())));
        location = target->location();
    } else {
        // Opening for writing creates a zero-byte file, the file form of an empty database.
        QFile empty(location);
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    }
    const ToolRun run = tool({"copy", store->location(), location});
    ASSERT_EQ(run.status, 0) << run.errors.toStdString();
    // catalogueAt is dereferenced without a check here, because a failed copy would already have
    // stopped the test.
    SqlCatalogue copied(*catalogueAt(location));
    EXPECT_EQ(copied.ListCities("Germany"), Strings{"Berlin"});
    EXPECT_EQ(copied.LoadModule("Acme", "X1")->kailu_V, 37.5);
    if (target->isPostgres()) {
        // The unique key of create came with the tables.
        EXPECT_EQ(target->rows("SELECT conname FROM pg_constraint WHERE conname = 'panel_info_key' "
                               "AND connamespace = to_regnamespace(?)",
                               {target->schemaName()}),
                  QStringList{"panel_info_key"});
    }
}

TEST(CatalogueToolFile, CopyRefusesAFileThatHoldsAnotherProgramsRows) {
    auto source = CatalogueStore::make(schema::Engine::Sqlite);
    source->site("Germany", "Berlin", "34", "52.52", fixtures::months("55"));
    QTemporaryDir dir;
    const QString path = dir.filePath("notes.sqlite");
    // A second program's file: one table, notes, holding one row.
    fixtures::CatalogueFile other(QStringList{"CREATE TABLE notes (text TEXT)"}, path);
    other.exec("INSERT INTO notes VALUES ('keep me')");

    // The copy must refuse the file and name the table that holds rows.
    const ToolRun refused = tool({"copy", source->location(), path});
    EXPECT_EQ(refused.status, 2);
    EXPECT_TRUE(refused.errors.contains("notes")) << refused.errors.toStdString();
    // Nothing was mixed in.
    EXPECT_EQ(other.rows("SELECT name FROM sqlite_master WHERE type = 'table'"),
              QStringList{"notes"});

    // A file whose other tables hold nothing is as good as empty.
    other.exec("DELETE FROM notes");
    const ToolRun copied = tool({"copy", source->location(), path});
    EXPECT_EQ(copied.status, 0) << copied.errors.toStdString();
    EXPECT_EQ(SqlCatalogue(path).ListCountries(), Strings{"Germany"});
}

TEST_P(CatalogueTool, CheckNamesEveryBadRowAndFailsWhenThereIsOne) {
    store->site("Germany", "Berlin", "34", "52.52", fixtures::months("55"));
    // Latitude 95 breaks the ±90 rule.
    store->site("Nowhere", "North", "34", "95", fixtures::months("55"));
    std::array<QVariant, 12> months = fixtures::months("55");
    months[4] = "-1";
    // One row with two faults: height -600 and May (index 4) at -1. The check reports both on one
    // line, joined by "; ".
    store->site("Nowhere", "Deep", "-600", "10", months);
    module(*store, "Good", "37.5", "-0.33");
    module(*store, "Low Voc", "29", "-0.33");
    module(*store, "Warm Voc", "37.5", "0.2");
    inverter(*store, "JUV-R5K", "450", QVariant(QMetaType::fromType<QByteArray>()));
    // max_v 0 is the only fault of this inverter.
    inverter(*store, "JUV-R0", "0", QVariant(QMetaType::fromType<QByteArray>()));

    const ToolRun run = tool({"check", store->location()});
    // Status 1 means the check ran and found bad rows. The usage and refusal tests return 2
    // instead.
    EXPECT_EQ(run.status, 1) << run.errors.toStdString();
    // Row numbers count from 1 within each table, in store order: Berlin is country_info row 1 and
    // North row 2. The last line counts 3 sites, 3 modules and 2 inverters, 8 rows in all, of
    // which 5 are bad.
    EXPECT_EQ(run.lines,
              (QStringList{"country_info row 2 (Nowhere / North): latitude 95 is beyond ±90",
                           "country_info row 3 (Nowhere / Deep): height -600 is beyond -500 .. "
                           "9000 m; may -1 is negative",
                           "panel_info row 2 (Acme / Low Voc): Voc 29 is not above Vmpp 30",
                           "panel_info row 3 (Acme / Warm Voc): Voc coefficient 0.2 should not "
                           "be positive",
                           "inverter_info row 2 (JUV-R0): maximum DC voltage 0 is not above 0",
                           "8 rows checked, 5 bad rows"}));

    store->exec("DELETE FROM country_info WHERE country = 'Nowhere'");
    store->exec("DELETE FROM panel_info WHERE strings_type <> 'Good'");
    store->exec("DELETE FROM inverter_info WHERE inverter_type = 'JUV-R0'");
    // With the bad rows deleted, one row of each table is left: 3 rows checked, status 0.
    const ToolRun clean = tool({"check", store->location()});
    EXPECT_EQ(clean.status, 0);
    EXPECT_EQ(clean.lines, QStringList{"3 rows checked, 0 bad rows"});
}

TEST_P(CatalogueTool, ImportAddsNewModulesOnlyAndCountsTheRest) {
    module(*store, "X1", "37.5", "-0.33");
    const QString csv = dir.filePath("modules.csv");
    QFile out(csv);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // Data rows count from 2 because the header is row 1. X1 matches the stored module; X9 is new;
    // the quoted maker keeps its comma; Bad has Voc 39 below Vmpp 40. Short has too few fields,
    // and NaN has no number for its power.
    out.write(
        "maker,module_type,peak_power_W,vmpp_V,impp_A,voc_V,isc_A,efficiency_pct,area_m2,"
        "cell_material,tc_voc_pct_per_K,tc_isc_pct_per_K,tc_vmpp_mV_per_K\n"
        "Acme,X1,250,30,8.3,37.5,8.9,15,1.6,Mono,-0.33,0.05,-118.8\n"
        "Acme,X9,270.64,30.72,8.81,38.63,9.34,16.63,1.627,Mono-c-Si,-0.3137,0.0521,-138.5\n"
        "\"O'Neil, Solar\",ON-1,300,31,9.6,39,10,18,1.7,Poly,-0.31,0.04,-120\n"
        "Acme,Bad,300,40,9.6,39,10,18,1.7,Poly,-0.31,0.04,-120\n"
        "Acme,Short,300\n"
        "Acme,NaN,abc,40,9.6,39,10,18,1.7,Poly,-0.31,0.04,-120\n");
    out.close();

    const ToolRun run = tool({"import-modules", csv, store->location()});
    ASSERT_EQ(run.status, 0) << run.errors.toStdString();
    // Traced: X9 and ON-1 are added (2), X1 is present (1), Bad is refused (1), and Short and NaN
    // are unreadable (2).
    EXPECT_EQ(run.lines.last(), "2 modules added, 1 already present, 1 refused, 2 rows unreadable");
    EXPECT_TRUE(run.lines.contains("row 5 (Acme / Bad): Voc 39 is not above Vmpp 40"));

    SqlCatalogue catalogue(store->settings());
    EXPECT_EQ(catalogue.ListModuleTypes("Acme"), (Strings{"X1", "X9"}));
    EXPECT_EQ(catalogue.LoadModule("O'Neil, Solar", "ON-1")->power, 300);
    // mpp_mx comes from tc_vmpp_mV_per_K. The CSV has no panel_maxv or i_mx, and the stored row
    // holds 1000 and 0 for them.
    EXPECT_EQ(store->rows("SELECT mpp_mx, panel_maxv, i_mx, material FROM panel_info WHERE "
                          "strings_type = 'X9'"),
              QStringList{"-138.5|1000|0|Mono-c-Si"});

    // On a second run X1, X9 and ON-1 are all present (3), while the refused and unreadable rows
    // are counted the same as before.
    const ToolRun again = tool({"import-modules", csv, store->location()});
    EXPECT_EQ(again.lines.last(),
              "0 modules added, 3 already present, 1 refused, 2 rows unreadable");
}

// The sites' own temperatures: import-site-temperatures adds the columns and writes the
// whole file or nothing, copy takes them along, check names those reads leave out.
TEST_P(CatalogueTool, ImportSiteTemperaturesWritesTheWholeFileOrNothing) {
    store->siteTemperatureColumns(false);
    store->site("Spain", "Madrid", "667", "40.4", fixtures::months("150"));
    store->site("Germany", "Berlin", "34", "52.52", fixtures::months("55"));
    // Berlin is stored twice, so one Berlin line in the CSV writes two rows: 2 sites, 3 rows.
    store->site("Germany", "Berlin", "34", "52.52", fixtures::months("55"));  // repeated
    // Every bad case writes to the same bad.csv; QFile's WriteOnly truncates the file, so no old
    // text stays behind.
    const auto file = [&](const QString& name, const QByteArray& text) {
        const QString path = dir.filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text);
        return path;
    };
    const QByteArray header = "country,city,jan,feb,mar,apr,may,jun,jul,aug,sep,oct,nov,dec\n";
    const QByteArray madrid =
        "Spain,Madrid,6.3,7.9,11.2,12.9,16.7,22.2,25.6,25.1,20.8,15.1,9.9,6.9\n";
    const QByteArray berlin =
        "Germany,Berlin,-0.3,0.6,4.1,8.9,14.3,17.1,19.2,18.6,14.2,9.4,4.1,0.9\n";

    struct Refused {
        const char* what;
        QByteArray text;
        const char* message;
    };
    const std::vector<Refused> refused = {
        {"a value beyond the range",
         header + madrid + "Germany,Berlin,-0.3,0.6,4.1,8.9,14.3,17.1,61,18.6,14.2,9.4,4.1,0.9\n",
         "line 3: jul 61 is beyond -90 .. 60 °C"},
        {"a value that is no number",
         header + "Spain,Madrid,6.3,warm,11.2,12.9,16.7,22.2,25.6,25.1,20.8,15.1,9.9,6.9\n",
         "line 2: feb \"warm\" is not a number"},
        {"a site the catalogue lacks, after an empty line",
         header + madrid + "\nGermany,Atlantis,1,1,1,1,1,1,1,1,1,1,1,1\n",
         "line 4: the catalogue holds no site Germany / Atlantis"},
        {"a row cut short", header + madrid + "Germany,Berlin,1,2,3\n",
         "line 3: 5 fields, a row has 14"},
        {"a month empty",
         header + "Spain,Madrid,6.3,7.9,11.2,12.9,16.7,22.2,25.6,25.1,20.8,15.1,9.9,\n",
         "line 2: dec is empty"},
        {"a site twice", header + madrid + berlin + madrid,
         "line 4: Spain / Madrid comes twice, also on line 2"},
        {"another header", "country,city,height\n" + madrid,
         "line 1: the header is not country,city,jan,feb"},
    };
    // "SELECT *" compares the values and also the column set, so an added column would show up as
    // a difference.
    const QString everything = "SELECT * FROM country_info ORDER BY " + store->storeOrder();
    const QStringList before = store->rows(everything);
    // SCOPED_TRACE labels each failing expectation with the case that caused it.
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.what);
        const ToolRun run =
            tool({"import-site-temperatures", file("bad.csv", r.text), store->location()});
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.errors.contains(r.message)) << run.errors.toStdString();
        EXPECT_TRUE(run.errors.contains("nothing was imported")) << run.errors.toStdString();
        // Not a value written, not a column added.
        EXPECT_EQ(store->rows(everything), before);
    }

    // The good file starts with a UTF-8 byte order mark before the header, and the import must
    // still accept it.
    const ToolRun run =
        tool({"import-site-temperatures",
              file("good.csv", "\xEF\xBB\xBF" + header + madrid + berlin), store->location()});
    ASSERT_EQ(run.status, 0) << run.errors.toStdString();
    ASSERT_FALSE(run.lines.isEmpty());
    EXPECT_TRUE(run.lines.last().startsWith("monthly temperatures of 2 sites written (3 rows)"))
        << run.lines.last().toStdString();
    const std::array<double, 12> berlinValues = {-0.3, 0.6,  4.1,  8.9, 14.3, 17.1,
                                                 19.2, 18.6, 14.2, 9.4, 4.1,  0.9};
    SqlCatalogue catalogue(store->settings());
    TSiteClimate site;
    ASSERT_TRUE(catalogue.LoadSite("Germany", "Berlin", site));
    EXPECT_EQ(site.ownTemperatures, berlinValues);
    // Both stored Berlin rows received the same July value.
    EXPECT_EQ(store->rows("SELECT temp_jul FROM country_info WHERE city = 'Berlin'"),
              (QStringList{"19.2", "19.2"}));
    ASSERT_TRUE(catalogue.LoadSite("Spain", "Madrid", site));
    // Index 6 is July: Madrid's seventh value, 25.6.
    EXPECT_EQ(site.ownTemperatures->at(6), 25.6);
    // The written temperatures lie within range, so the check now passes.
    EXPECT_EQ(tool({"check", store->location()}).status, 0);

    // A copy takes them along.
    const QString copied = dir.filePath("copied.sqlite");
    ASSERT_EQ(tool({"copy", store->location(), copied}).status, 0);
    TSiteClimate copiedSite;
    ASSERT_TRUE(SqlCatalogue(copied).LoadSite("Germany", "Berlin", copiedSite));
    EXPECT_EQ(copiedSite.ownTemperatures, berlinValues);
}

TEST_P(CatalogueTool, CheckNamesSiteTemperaturesThatReadsLeaveOut) {
    store->siteTemperatureColumns(true);
    // Adds a Testland site with all temperatures at 10, then replaces one month with value. A
    // month of -1 replaces nothing.
    const auto site = [&](const char* city, int month, const QVariant& value) {
        store->site("Testland", city, "100", "45", fixtures::months("60"));
        std::array<QVariant, 12> temperatures = fixtures::months("10");
        if (month >= 0) temperatures[month] = value;
        store->siteTemperatures("Testland", city, temperatures);
    };
    site("Good", -1, {});
    site("Hot", 6, "61");
    // -90.5 lies just below the lower bound of -90.
    site("Cold", 0, "-90.5");
    // A null December leaves 11 of the 12 months, which the check names.
    site("Partial", 11, QVariant());
    // A site with no temperatures at all is not a fault. It still takes row 5, so Warm becomes row
    // 6.
    store->site("Testland", "None", "100", "45", fixtures::months("60"));  // none is fine
    QStringList expected = {
        "country_info row 2 (Testland / Hot): temp_jul 61 is beyond -90 .. 60 °C",
        "country_info row 3 (Testland / Cold): temp_jan -90.5 is beyond -90 .. 60 °C",
        "country_info row 4 (Testland / Partial): only 11 of 12 monthly temperatures, empty: "
        "temp_dec"};
    // The server's typed column refuses the text "warm", so this case can only be built in a file.
    if (!store->isPostgres()) {  // only a file holds text in a number column
        site("Warm", 2, "warm");
        expected << "country_info row 6 (Testland / Warm): temp_mar \"warm\" is not a number";
    }
    // The bad count is taken before the summary line is appended: 3 on the server and 4 in a file,
    // against 5 or 6 rows checked.
    expected << QString("%1 rows checked, %2 bad rows")
                    .arg(store->isPostgres() ? 5 : 6)
                    .arg(expected.size());

    const ToolRun run = tool({"check", store->location()});
    EXPECT_EQ(run.status, 1) << run.errors.toStdString();
    EXPECT_EQ(run.lines, expected);
}

// The irradiation grid: made empty by create, taken along by copy, checked whole by check.
TEST(CatalogueToolGrid, CreateCopyAndCheckTheGrid) {
    QTemporaryDir dir;
    const QString made = dir.filePath("made.sqlite");
    // create on a path with no file makes a full catalogue there.
    ASSERT_EQ(tool({"create", made}).status, 0);
    // An empty grid is no grid: a catalogue made by create checks clean.
    EXPECT_EQ(tool({"check", made}).lines, QStringList{"0 rows checked, 0 bad rows"});
    {
        // The catalogue is held only inside this block, so it is closed before the tool checks the
        // file.
        SqlCatalogue catalogue(made);
        ASSERT_TRUE(catalogue.hasTable(schema::kGrid));
        ASSERT_TRUE(catalogue.hasTable(schema::kPositions));
        EXPECT_EQ(catalogue.optionalColumnsHeld(schema::kSites).size(),
                  schema::kSiteTemperatures.size());
        // Inserts a grid cell at lat/lon with 55.5 in every month except May (index 4), which gets
        // may.
        const auto cell = [&](int lat, int lon, const char* may) {
            QVariantList row{lat, lon};
            for (int m = 0; m < 12; ++m) row << (m == 4 ? QVariant(may) : QVariant(55.5));
            catalogue.insertRow(schema::kGrid, row);
        };
        // Cells 48/10 appear twice, -20/5 has a negative May, and 90/0 lies above the latitude
        // range of -90 .. 89.
        cell(48, 10, "160");
        cell(-20, 5, "-1");
        cell(48, 10, "150");
        cell(90, 0, "150");
    }
    const ToolRun run = tool({"check", made});
    EXPECT_EQ(run.status, 1);
    // The first 48/10 is row 1 and passes; the repeat, row 3, is the one named. The check also
    // names a grid with fewer than 64800 cells.
    EXPECT_EQ(run.lines, (QStringList{"irradiation_grid row 2 (-20 / 5): may -1 is negative",
                                      "irradiation_grid row 3 (48 / 10): the cell comes twice",
                                      "irradiation_grid row 4 (90 / 0): lat 90 is beyond -90 .. 89",
                                      "irradiation_grid: 4 cells, a whole grid has 64800",
                                      "4 rows checked, 4 bad rows"}));

    // The seed's grid and positions go along with a copy, and check finds them whole.
    const QString seed = QStringLiteral(JUV_BIN_DIR "/catalogue.sqlite");
    if (!QFile::exists(seed)) GTEST_SKIP() << "no seed catalogue";
    const QString copied = dir.filePath("copied.sqlite");
    const ToolRun copy = tool({"copy", seed, copied});
    ASSERT_EQ(copy.status, 0) << copy.errors.toStdString();
    EXPECT_TRUE(copy.lines.contains("irradiation_grid: 64800 rows"));
    EXPECT_TRUE(copy.lines.contains("site_position: 4475 rows"));
    SqlCatalogue original(seed);
    SqlCatalogue copy2(copied);
    EXPECT_EQ(copy2.LoadGridCell(48, 10), original.LoadGridCell(48, 10));
    EXPECT_EQ(copy2.NearestSite(48.37, 10.9)->city, "Augsburg");
    const ToolRun checked = tool({"check", copied});
    // The copied seed must raise no line about the grid or the site positions.
    for (const QString& line : checked.lines) {
        EXPECT_FALSE(line.startsWith("irradiation_grid") || line.startsWith("site_position"))
            << line.toStdString();
    }
}

TEST(CatalogueToolUse, UsageAndAbsentCatalogues) {
    QTemporaryDir dir;
    // Status 2 covers a missing command, a check with no location and a copy from an absent file.
    EXPECT_EQ(tool({}).status, 2);
    EXPECT_EQ(tool({"check"}).status, 2);
    EXPECT_EQ(tool({"copy", dir.filePath("absent.sqlite"), dir.filePath("new.sqlite")}).status, 2);
    // Nothing was left behind by the failed copy.
    EXPECT_TRUE(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot));
    EXPECT_EQ(tool({"check", dir.filePath("absent.sqlite")}).status, 2);
}

// --- the rule ----------------------------------------------------------------------------

TEST(RowRules, ImpossibleRecordsAndTheirBoundaries) {
    // The test record has no faults, so each case below changes exactly one field and expects
    // exactly one fault.
    const TModuleData good = test::moduleRecord();
    EXPECT_EQ(moduleFaults(good), Strings{});

    struct ModuleCase {
        const char* what;
        // A pointer to a double member, so one loop can set a different field in each case.
        double TModuleData::*field;
        double value;
        std::string fault;
    };
    const std::vector<ModuleCase> modules = {
        {"power 0", &TModuleData::power, 0, "power 0 is not above 0"},
        {"area negative", &TModuleData::area, -1, "area -1 is not above 0"},
        {"Voc equal to Vmpp", &TModuleData::kailu_V, 30, "Voc 30 is not above Vmpp 30"},
        {"Isc below Impp", &TModuleData::duanlu_i, 8, "Isc 8 is not above Impp 8.3"},
        {"Vmpp coefficient positive", &TModuleData::mpp_mx, 1,
         "Vmpp coefficient 1 should not be positive"},
        {"Isc coefficient negative", &TModuleData::duanlu_dx, -0.01,
         "Isc coefficient -0.01 is negative"},
    };
    for (const ModuleCase& c : modules) {
        TModuleData m = good;
        m.*c.field = c.value;
        EXPECT_EQ(moduleFaults(m), Strings{c.fault}) << c.what;
    }
    TModuleData zeroCurrent = good;
    zeroCurrent.mpp_i = 0;  // also the Isc rule holds
    EXPECT_EQ(moduleFaults(zeroCurrent), Strings{"Impp 0 is not above 0"});

    TSiteClimate site;
    // The bounds are inclusive: height 9000 and latitude -90 are accepted.
    site.height = 9000;
    site.latitude = -90;
    EXPECT_EQ(siteFaults(site), Strings{});
    site.height = 9001;
    site.latitude = 90.5;
    site.monthly[11] = -0.1;
    // The faults come in a fixed order: latitude, height, then months.
    EXPECT_EQ(siteFaults(site),
              (Strings{"latitude 90.5 is beyond ±90", "height 9001 is beyond -500 .. 9000 m",
                       "dec -0.1 is negative"}));

    // Inverter fields are held as text and parsed by the rule. A value that will not parse gets
    // its own fault, and fields the rule does not read, like power_erding, may hold anything.
    TInverterData inverter;
    inverter.power_DC_MAX = "3.3";
    inverter.max_v = "450";
    inverter.MPP_min = "200";
    inverter.input_maxI = "-1";
    inverter.output_ACpower = "3";
    inverter.xiaolv_erding = "0.95";
    inverter.xiaolv_zuida = "n/a";
    inverter.power_erding = "not read, so anything";
    EXPECT_EQ(inverterFaults(inverter), (Strings{"xiaolv_zuida \"n/a\" is not a number",
                                                 "maximum DC current -1 is not above 0"}));
}

}  // namespace
}  // namespace juv
