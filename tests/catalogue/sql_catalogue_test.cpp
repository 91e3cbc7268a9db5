/*
 * Exercises SqlCatalogue, which reads and writes the site, module and inverter catalogue, by
 * planting rows straight into a store and reading them back through the catalogue.
 * SqlCatalogueTest builds one catalogue per engine from the store's settings and runs each TEST_P
 * on SQLite and Postgres. SqlCatalogueFileTest and the plain TESTs work on a fresh SQLite file,
 * covering what only a file shows: lazy opening, connection ownership, locks held by another
 * program, and values of any type in any column. The lock tests run a second QSqlDatabase
 * connection on its own thread and use promises to fix the order in which each side locks, waits
 * and writes. The last group repeats the reads on typed, reordered, WITHOUT ROWID and NOCASE
 * tables.
 */
#include "catalogue/sql_catalogue.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <future>
#include <limits>
#include <memory>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "catalogue/schema.h"
#include "tests/catalogue/catalogue_file.h"
#include "tests/catalogue/catalogue_store.h"
#include "tests/module_record.h"

namespace juv {
namespace {

using fixtures::CatalogueFile;
using Strings = std::vector<std::string>;

// A JPEG-like byte string with a NUL inside: bytes must come back unchanged.
const QByteArray kPicture = QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00pic\xFF\xD9", 16);

// Writes one panel_info row straight through the store, bypassing SqlCatalogue, so a test can
// plant what the catalogue would never write: nulls, reals, integers or text that does not
// convert. Store is any fixture with insert(table, names, values), such as CatalogueFile or the
// per-engine store.
template <class Store>
void insertModule(Store& file, const QVariant& maker, const QVariant& type,
                  QVariantMap overrides = {}) {
    // The defaults form a complete module that LoadModule accepts. Open-circuit voltage 37.5 is
    // above MPP_V 30, and short-circuit current 8.9 is above mpp_i 8.33. All values are text, as
    // an untyped file would hold them.
    QVariantMap row{{"product_name", maker}, {"strings_type", type}, {"power", "250"},
                    {"MPP_V", "30.00"},      {"mpp_i", "8.33"},      {"kailu_V", "37.5"},
                    {"duanlu_i", "8.9"},     {"panel_maxv", "1000"}, {"efficient", "15.3"},
                    {"area", "1.63"},        {"material", "Mono"},   {"kailu_kx", "-0.33"},
                    {"duanlu_dx", "0.05"},   {"mpp_mx", "-118.80"},  {"i_mx", "0"}};
    // An override replaces a default of the same name or adds a column. QVariantMap keeps its keys
    // sorted, so keys() and values() below stay paired entry for entry.
    for (auto it = overrides.cbegin(); it != overrides.cend(); ++it) row[it.key()] = it.value();
    file.insert(QStringLiteral("panel_info"), row.keys(), row.values());
}

// The data sheet of the inverter entry form's example, stored in mixed forms.
QVariantMap inverterRow(const QString& model) {
    // Stored forms are mixed on purpose. max_v and xiaolv_zuida are reals, MPP_min is an integer,
    // pic holds binary bytes, and the rest is text with non-ASCII symbols. This lets
    // LoadInverter's conversion to text be checked on each form.
    return {{"inverter_type", model},
            {"work_temp", "-25～+60℃"},
            {"protect_grade", "IP65(outdoor)"},
            {"noise_grade", "<45"},
            {"pinterface", "RS485"},
            {"geli_type", "Frequency Transformer"},
            {"ssize", "436*298*231"},
            {"weight", "30Kg"},
            {"power_erding", "3"},
            {"power_DC_MAX", "3.30"},
            {"max_v", 450.0},
            {"MPP_min", qlonglong(200)},
            {"mpp_range", "200-400"},
            {"input_maxI", "15"},
            {"wire_type", "Dip water terminal Blocks"},
            {"output_ACpower", "3"},
            {"output_ACpower_max", "3.3"},
            {"range_v", "180～260VAC"},
            {"range_hz", "50/60±1.5Hz"},
            {"zongxiebo", "≤3%"},
            {"factor_power", ">0.99"},
            {"xiaolv_max", "94.7%"},
            {"xiaolv_ouzhou", "93.4%"},
            {"xiaolv_erding", "0.934"},
            {"xiaolv_zuida", 0.947},
            {"pic", kPicture}};
}

// Bypasses the catalogue in the same way as insertModule. The map's sorted keys and values line up
// column for value.
template <class Store>
void insertInverter(Store& file, const QVariantMap& row) {
    file.insert(QStringLiteral("inverter_info"), row.keys(), row.values());
}

// Behaviour every engine shares, run on each.
class SqlCatalogueTest : public fixtures::EachEngine {
protected:
    // The base prepares store for the engine given by the parameter.
    void SetUp() override {
        EachEngine::SetUp();
        // When the base has skipped the test, no catalogue is built, and the body does not run.
        if (IsSkipped()) return;
        catalogue = std::make_unique<SqlCatalogue>(store->settings());
    }
    // The catalogue is reset before the store, so its connection ends before the store it reads
    // from is torn down.
    void TearDown() override {
        catalogue.reset();
        store.reset();
    }

    // Rebuilt for every test from the store's connection settings; it stays null only when SetUp
    // returned early.
    std::unique_ptr<SqlCatalogue> catalogue;
};

// Each TEST_P in this suite runs twice, once per engine. engineName gives the generated tests
// readable names.
INSTANTIATE_TEST_SUITE_P(Engines, SqlCatalogueTest,
                         ::testing::Values(schema::Engine::Sqlite, schema::Engine::Postgres),
                         fixtures::engineName);

// What only an SQLite file can hold: any value in any column.
class SqlCatalogueFileTest : public ::testing::Test {
protected:
    // Declared before catalogue, and members are built in declaration order, so the file's path
    // exists when the catalogue takes it.
    CatalogueFile file;
    SqlCatalogue catalogue{file.path()};
};

// --- the file --------------------------------------------------------------------------

TEST(SqlCatalogueFile, MissingFileFailsEveryOperationAndIsNeverCreated) {
    // The temporary folder starts empty, and the last check relies on that.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("absent.sqlite"));
    // Constructing on an absent path must neither fail nor create the file; the check at the end
    // proves nothing was created.
    SqlCatalogue catalogue(path);
    TSiteClimate site;
    // Every call uses arguments that would be valid on a real catalogue, so the missing file is
    // the only possible cause of failure. Reads, existence checks and writes are all covered.
    const std::vector<std::pair<const char*, std::function<void()>>> operations = {
        {"ListCountries", [&] { catalogue.ListCountries(); }},
        {"ListCities", [&] { catalogue.ListCities("Germany"); }},
        {"LoadSite", [&] { catalogue.LoadSite("Germany", "Berlin", site); }},
        {"ListModuleMakers", [&] { catalogue.ListModuleMakers(); }},
        {"ListModuleTypes", [&] { catalogue.ListModuleTypes("Acme"); }},
        {"LoadModule", [&] { catalogue.LoadModule("Acme", "X1"); }},
        {"LoadInverter", [&] { catalogue.LoadInverter("JUV-R1K5"); }},
        {"InverterExists", [&] { catalogue.InverterExists("JUV-R1K5"); }},
        {"InsertInverter", [&] { catalogue.InsertInverter(TInverterData{}); }},
        {"StoreInverterPicture", [&] { catalogue.StoreInverterPicture("JUV-R1K5", "jpeg"); }},
        {"ModuleExists", [&] { catalogue.ModuleExists("Acme", "X1"); }},
        {"InsertModule", [&] { catalogue.InsertModule(TModuleData{}); }},
    };
    // Each operation must throw CatalogueError. The streamed name tells which one did not.
    for (const auto& [name, operation] : operations) {
        EXPECT_THROW(operation(), CatalogueError) << name;
    }
    // Not even a journal: the folder stays as it was.
    EXPECT_TRUE(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot));
}

// A file that is not a database and a database with no tables must both fail, not read as an empty
// catalogue.
TEST(SqlCatalogueFile, FileWithoutTheCatalogueFails) {
    QTemporaryDir dir;
    const QString garbage = dir.filePath(QStringLiteral("garbage.sqlite"));
    QFile out(garbage);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // 4096 bytes of 'x' give a file that is not an SQLite database.
    out.write(QByteArray(4096, 'x'));
    out.close();
    // A CatalogueFile given an empty schema list yields a real database with no tables.
    const CatalogueFile empty(QStringList{});  // a database, but with no tables

    // Each path is tried with a list read, a single-row read and an insert, so reads and writes
    // both fail with CatalogueError.
    for (const QString& path : {garbage, empty.path()}) {
        SCOPED_TRACE(path.toStdString());
        SqlCatalogue catalogue(path);
        EXPECT_THROW(catalogue.ListCountries(), CatalogueError);
        EXPECT_THROW(catalogue.LoadInverter("JUV-R1K5"), CatalogueError);
        EXPECT_THROW(catalogue.InsertModule(TModuleData{}), CatalogueError);
    }
}

TEST(SqlCatalogueFile, OpensOnFirstUseAndStaysOpen) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("later.sqlite"));
    // No file exists at this point, so constructing must not open one.
    SqlCatalogue catalogue(path);  // nothing there yet, and nothing asked yet
    {
        // The file and its row are made only after the catalogue exists, so the read below proves
        // the connection opens on first use. The inner scope closes the fixture's own connection
        // first.
        CatalogueFile file(fixtures::kUntypedSchema, path);
        file.site("Austria", "Vienna", 151, 48.2, fixtures::months(30.0));
    }
    // The first use opens the file, and from here on the catalogue keeps that connection.
    EXPECT_EQ(catalogue.ListCountries(), Strings{"Austria"});
    // The open connection still reads the file after its name is gone.
    if (!QFile::remove(path)) GTEST_SKIP() << "an open file cannot be removed here";
    // Vienna is still found with the file's name gone, so the catalogue kept its first connection
    // rather than reopening the path.
    EXPECT_EQ(catalogue.ListCities("Austria"), Strings{"Vienna"});
}

// Two catalogues on two files must never read each other's data or lose their own when one of them
// is destroyed.
TEST(SqlCatalogueFile, InstancesKeepTheirOwnConnections) {
    CatalogueFile a;
    CatalogueFile b;
    a.site("Austria", "Vienna", 151, 48.2, fixtures::months(30.0));
    b.site("Brazil", "Brasilia", 1172, -15.8, fixtures::months(150.0));

    // first is heap-allocated so it can be destroyed in the middle of the test while second lives
    // on.
    auto first = std::make_unique<SqlCatalogue>(a.path());
    SqlCatalogue second(b.path());
    EXPECT_EQ(first->ListCountries(), Strings{"Austria"});
    EXPECT_EQ(second.ListCountries(), Strings{"Brazil"});
    // Destroying first must leave second's connection open and pointed at its own file.
    first.reset();
    EXPECT_EQ(second.ListCountries(), Strings{"Brazil"});
    // A new instance on a path an earlier, now destroyed, instance used still opens and reads that
    // file.
    SqlCatalogue third(a.path());
    EXPECT_EQ(third.ListCountries(), Strings{"Austria"});
}

TEST(SqlCatalogueFile, AWriteWaitsWhileAnotherProgramHoldsTheFile) {
    TModuleData module;
    module.product_name = "Acme";
    module.strings_type = "X1";
    // Two shapes of write. One is a lone insert; the other is wrapped in BeginWrite/CommitWrite,
    // as the entry forms do. Both must wait out another program's lock.
    const std::vector<std::pair<const char*, std::function<void(SqlCatalogue&)>>> writes = {
        {"an insert", [&](SqlCatalogue& c) { c.InsertModule(module); }},
        {"a write of the entry forms",
         [&](SqlCatalogue& c) {
             c.BeginWrite();
             c.InsertModule(module);
             c.CommitWrite();
         }},
    };
    for (const auto& [what, write] : writes) {
        SCOPED_TRACE(what);
        CatalogueFile file;
        SqlCatalogue catalogue(file.path());
        EXPECT_FALSE(catalogue.ModuleExists("Acme", "X1"));  // open before the other locks

        // Another connection holds the write lock until a moment after this one tries.
        std::promise<void> locked, trying;
        // Set by the main thread once the write has returned. It is atomic because the other
        // thread reads it.
        std::atomic<bool> written{false};
        // Written only by the other thread and read only after join, so it needs no atomic.
        bool writtenWhileLocked = true;
        // The other connection lives on its own thread under its own name, because a Qt SQL
        // connection may be used only from the thread that made it.
        std::thread other([&, path = file.path()] {
            const QString name = QStringLiteral("other-program");
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
                db.setDatabaseName(path);
                db.open();
                QSqlQuery query(db);
                // BEGIN IMMEDIATE takes SQLite's write lock at once. The insert of 'B' then holds
                // a pending change under that lock.
                query.exec(QStringLiteral("BEGIN IMMEDIATE"));
                query.exec(QStringLiteral("INSERT INTO panel_info (product_name) VALUES ('B')"));
                locked.set_value();
                // After trying is signalled, the lock is kept another 300 ms, so the catalogue's
                // write is sure to meet a held lock.
                trying.get_future().wait();
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                // Sampled while the lock is still held. Had the catalogue's write already
                // returned, the write did not wait for the lock.
                writtenWhileLocked = written;
                query.exec(QStringLiteral("COMMIT"));
                query.finish();
                db.close();
            }
            // removeDatabase comes after the QSqlDatabase and QSqlQuery have left scope, since Qt
            // refuses to drop a connection still in use.
            QSqlDatabase::removeDatabase(name);
        });
        // The order is fixed: the other side holds the lock, then trying is signalled, then the
        // write is attempted.
        locked.get_future().wait();
        trying.set_value();
        // The write must not throw, so it waited through the 300 ms on the busy file instead of
        // failing.
        EXPECT_NO_THROW(write(catalogue));
        written = true;
        other.join();
        EXPECT_FALSE(writtenWhileLocked);
        // No row lost.
        EXPECT_EQ(file.rows("SELECT product_name FROM panel_info ORDER BY rowid"),
                  (QStringList{"B", "Acme"}));
    }
}

// The lookups the pages repeat keep their statements prepared; a statement kept after a read
// that stopped at its first row must not keep the file's read lock, or another program
// could not write until the window closed.
TEST(SqlCatalogueFile, RepeatedLookupsLeaveTheFileFreeForOtherPrograms) {
    // Each row is stored twice, so every lookup below has a second match. A read that takes only
    // the first row leaves its statement mid-result.
    CatalogueFile file;
    for (int i = 0; i < 2; ++i) {
        insertModule(file, "Acme", "X1");
        insertInverter(file, inverterRow("JUV-R1K5"));
        file.site("Germany", "Berlin", 34, 52.5, fixtures::months(1.0));
    }
    SqlCatalogue catalogue(file.path());
    // Each lookup is run twice, so the prepared statements it keeps are reused, not only made.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(catalogue.LoadInverter("JUV-R1K5").has_value());
        ASSERT_TRUE(catalogue.LoadModule("Acme", "X1").has_value());
        ASSERT_EQ(catalogue.ListModuleTypes("Acme"), (Strings{"X1", "X1"}));
        ASSERT_EQ(catalogue.ListCities("Germany"), (Strings{"Berlin", "Berlin"}));
    }
    const QString name = QStringLiteral("other-program");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file.path());
        // A busy timeout of 0 makes a lock conflict fail at once. Any read lock left by a kept
        // statement then shows as a failed BEGIN EXCLUSIVE, not as a delay.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        // An exclusive lock: refused at once while any connection reads the file.
        EXPECT_TRUE(query.exec(QStringLiteral("BEGIN EXCLUSIVE")))
            << query.lastError().text().toStdString();
        // The other program really changes the file, so the next lookup can show whether the
        // catalogue sees it.
        EXPECT_TRUE(query.exec(QStringLiteral("DELETE FROM inverter_info")));
        EXPECT_TRUE(query.exec(QStringLiteral("COMMIT")));
        query.finish();
        db.close();
    }
    // Called only after db and query have left the inner scope.
    QSqlDatabase::removeDatabase(name);
    // The deletion is visible, so the kept inverter lookup reads the file afresh rather than from
    // a snapshot held open since before.
    EXPECT_FALSE(catalogue.LoadInverter("JUV-R1K5").has_value());
}

// Another program holds the file so that nobody may read it (its commit in progress) before
// the program has read anything, as at a start-up. The first read waits a few seconds and
// fails; the reads right after fail without waiting, so that a start-up waits once. An entry form's
// write still waits for the file and lands.
TEST(SqlCatalogueFile, ReadsOfAHeldFileWaitOnceAndAWriteStillWaits) {
    // The site exists, so any failing read below can only fail because the file is held.
    CatalogueFile file;
    file.site("Austria", "Vienna", 151, 48.2, fixtures::months(30.0));
    SqlCatalogue catalogue(file.path());

    // The other program, on its own thread as a connection must be.
    std::promise<void> held, release;
    // The holder must run on its own thread, as a connection must, so the main thread can go on
    // calling the catalogue while the lock is held.
    std::thread other([&held, &release, path = file.path()] {
        const QString name = QStringLiteral("holding-program");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(path);
            db.open();
            // An exclusive transaction in SQLite keeps other connections from reading as well as
            // writing.
            QSqlQuery(db).exec(QStringLiteral("BEGIN EXCLUSIVE"));
            held.set_value();
            release.get_future().wait();
            // It ends its write a moment after the form has begun to wait.
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            QSqlQuery(db).exec(QStringLiteral("COMMIT"));
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    });
    // No read is attempted until the exclusive lock is surely held.
    held.get_future().wait();

    // The first read waits for the file and then throws. heldFileWaits counts reads that actually
    // waited.
    EXPECT_THROW(catalogue.ListCountries(), CatalogueError);
    EXPECT_EQ(catalogue.heldFileWaits(), 1) << "the first read waits";
    // Reads right after the first failure throw without waiting, so the count stays at 1 across
    // these two.
    EXPECT_THROW(catalogue.ListCities("Austria"), CatalogueError);
    TSiteClimate site;
    EXPECT_THROW(catalogue.LoadSite("Austria", "Vienna", site), CatalogueError);
    EXPECT_EQ(catalogue.heldFileWaits(), 1) << "the next reads do not";

    // Releasing starts the holder's 500 ms countdown to COMMIT, so the write below meets a held
    // file and must wait, unlike the reads.
    release.set_value();
    TModuleData module;
    module.product_name = "Acme";
    module.strings_type = "X1";
    // The whole entry-form write, begin to commit, must succeed once the lock goes.
    EXPECT_NO_THROW({
        catalogue.BeginWrite();
        catalogue.InsertModule(module);
        catalogue.CommitWrite();
    });
    // The holder has committed and closed before the checks.
    other.join();
    // Once the file is free, reads work again, and ListCountries no longer fails fast.
    EXPECT_TRUE(catalogue.ModuleExists("Acme", "X1"));
    EXPECT_EQ(catalogue.ListCountries(), Strings{"Austria"});
}

// --- lists -----------------------------------------------------------------------------

TEST_P(SqlCatalogueTest, CountriesComeOnceInByteOrder) {
    // The names come with repeats, a case variant and non-ASCII first letters, in no order.
    for (const char* country :
         {"Germany", "germany", "Côte d'Ivoire", "Germany", "Åland Islands", "Germany", "Chad"}) {
        // The city and numbers do not matter here; only the country column is listed.
        store->site(country, "x", 1, 1.0, fixtures::months(1.0));
    }
    // The list is distinct and sorted by UTF-8 bytes. 'Chad' precedes 'Côte' because 'h' (0x68) is
    // below the lead byte of 'ô'. 'Germany' precedes 'germany', and 'Åland' comes last because its
    // lead byte exceeds every ASCII letter.
    EXPECT_EQ(catalogue->ListCountries(),
              (Strings{"Chad", "Côte d'Ivoire", "Germany", "germany", "Åland Islands"}));
}

TEST_P(SqlCatalogueTest, CitiesComeInStoreOrderWithRepeats) {
    // With this index a lookup by country alone would meet Berlin before Munich.
    store->exec("CREATE INDEX site ON country_info (country, city)");
    // Insertion order is Munich, Kiel, Berlin, Abidjan, Munich. The expected city lists follow it,
    // not the index.
    store->site("Germany", "Munich", 519, 48.1, fixtures::months(1.0));
    store->site("germany", "Kiel", 5, 54.3, fixtures::months(1.0));
    store->site("Germany", "Berlin", 34, 52.5, fixtures::months(1.0));
    store->site("Côte d'Ivoire", "Abidjan", 20, 5.3, fixtures::months(1.0));
    store->site("Germany", "Munich", 519, 48.1, fixtures::months(1.0));

    // Matching is exact and case-sensitive, and repeats are kept. The quote-laden name is matched
    // literally and finds nothing.
    const std::vector<std::pair<std::string, Strings>> cases = {
        {"Germany", {"Munich", "Berlin", "Munich"}},
        {"germany", {"Kiel"}},
        {"GERMANY", {}},
        {"Côte d'Ivoire", {"Abidjan"}},
        {"x' OR '1'='1", {}},
    };
    for (const auto& [country, cities] : cases) {
        EXPECT_EQ(catalogue->ListCities(country), cities) << country;
    }
}

TEST_P(SqlCatalogueTest, MakersOnceAscendingAndTypesInStoreOrder) {
    // The repeated (Trina, TSM-300) pair below must be storable.
    store->allowRepeats();
    // With this index, types read by maker alone would come back TSM-250 first; the expected list
    // keeps store order.
    store->exec("CREATE INDEX module ON panel_info (product_name, strings_type)");
    insertModule(*store, "Trina", "TSM-300");
    insertModule(*store, "aleo", "S19");
    insertModule(*store, "Trina", "TSM-250");
    insertModule(*store, "Jinko", "JKM-400");
    insertModule(*store, "Trina", "TSM-300");
    insertModule(*store, "O'Neil Solar", "ON-1");

    // Makers are distinct and sorted by bytes. Upper-case initials (J, O, T) come before
    // lower-case 'aleo'.
    EXPECT_EQ(catalogue->ListModuleMakers(), (Strings{"Jinko", "O'Neil Solar", "Trina", "aleo"}));
    // Types keep store order and their repeats, and only Trina's are listed.
    EXPECT_EQ(catalogue->ListModuleTypes("Trina"), (Strings{"TSM-300", "TSM-250", "TSM-300"}));
    EXPECT_EQ(catalogue->ListModuleTypes("O'Neil Solar"), Strings{"ON-1"});
    // Maker matching is case-sensitive, so 'trina' has no types.
    EXPECT_EQ(catalogue->ListModuleTypes("trina"), Strings{});
}

// With an index on the makers the list is read a maker at a time; without one, in one pass.
// Both give what every row's maker gives, repeats dropped: a null maker first (as ""), numbers
// before texts, bytes in order.
TEST(SqlCatalogueFile, MakersWithAndWithoutAnIndexAsEveryRowGivesThem) {
    // The same rows are read once without an index and once with one, and the expected list must
    // not change.
    for (const bool indexed : {false, true}) {
        SCOPED_TRACE(indexed ? "indexed" : "not indexed");
        CatalogueFile file;
        if (indexed) file.exec("CREATE INDEX module ON panel_info (product_name, strings_type)");
        // The makers are text, nulls, a real 3.0 and an integer 12. Nulls and 'Trina' appear
        // twice, so repeats must drop.
        for (const QVariant& maker :
             {QVariant("Trina"), QVariant(), QVariant("aleo"), QVariant(3.0), QVariant("Trina"),
              QVariant(), QVariant("Ärger"), QVariant("Aleo"), QVariant(qlonglong(12))}) {
            insertModule(file, maker, "T");
        }
        SqlCatalogue catalogue(file.path());
        // SQLite orders NULL before numbers before text. So "" comes first, then 3 and 12 in
        // numeric order (3.0 printed plainly as "3"), then text by bytes: 'A' < 'T' < 'a' < 'Ä'.
        EXPECT_EQ(catalogue.ListModuleMakers(),
                  (Strings{"", "3", "12", "Aleo", "Trina", "aleo", "Ärger"}));
    }
}

// --- sites -----------------------------------------------------------------------------

TEST_P(SqlCatalogueTest, LoadSiteTakesTheFirstRowWhateverTheStoredForm) {
    std::array<QVariant, 12> berlin = fixtures::months(60.0);
    berlin[0] = "20.5";         // text
    berlin[1] = 35.0;           // real
    berlin[2] = qlonglong(70);  // integer
    // Height is an integer and latitude is text, so each stored form has to convert.
    store->site("Germany", "Berlin", qlonglong(34), "52.52", berlin);
    // A second Berlin row with other values must be ignored, since the first row wins.
    store->site("Germany", "Berlin", qlonglong(99), "0", fixtures::months(0.0));
    // Madrid stores height as the real 667.0 and its months as text "150.00".
    store->site("Spain", "Madrid", 667.0, 40.4168, fixtures::months("150.00"));
    // N'Djamena stores height and latitude as text, and its name holds a quote.
    store->site("Chad", "N'Djamena", "298", "12.1067", fixtures::months(180.5));

    TSiteClimate site;
    // LoadSite returns true and fills site in place.
    ASSERT_TRUE(catalogue->LoadSite("Germany", "Berlin", site));
    EXPECT_EQ(site.height, 34);
    EXPECT_DOUBLE_EQ(site.latitude, 52.52);
    // The first three months come from text, real and integer forms; the rest come from the 60.0
    // defaults.
    const std::array<double, 12> expected = {20.5, 35, 70, 60, 60, 60, 60, 60, 60, 60, 60, 60};
    EXPECT_EQ(site.monthly, expected);

    ASSERT_TRUE(catalogue->LoadSite("Spain", "Madrid", site));
    EXPECT_EQ(site.height, 667);  // a real 667.0 is the whole number 667
    EXPECT_DOUBLE_EQ(site.latitude, 40.4168);
    EXPECT_DOUBLE_EQ(site.monthly[11], 150);

    ASSERT_TRUE(catalogue->LoadSite("Chad", "N'Djamena", site));
    EXPECT_EQ(site.height, 298);
    EXPECT_DOUBLE_EQ(site.monthly[5], 180.5);
}

TEST_P(SqlCatalogueTest, LoadSiteWithoutRowLeavesTheRecordUntouched) {
    store->site("Germany", "Berlin", 34, 52.52, fixtures::months(60.0));
    // Sentinel values show whether any field was written.
    TSiteClimate site;
    site.height = -1;
    site.latitude = -99;
    site.monthly.fill(-99);
    // A city that does not exist, a case variant, and a name with SQL quote and comment marks each
    // find no row.
    for (const auto& [country, city] : std::vector<std::pair<std::string, std::string>>{
             {"Germany", "Munich"}, {"germany", "berlin"}, {"Germany' --", "Berlin"}}) {
        EXPECT_FALSE(catalogue->LoadSite(country, city, site)) << country << "/" << city;
    }
    // On false, every field keeps the value it had before the call.
    EXPECT_EQ(site.height, -1);
    EXPECT_EQ(site.latitude, -99);
    EXPECT_EQ(site.monthly[0], -99);
}

TEST(SqlCatalogueSite, ValueThatDoesNotConvertFailsAfterTheFieldsBeforeIt) {
    // Each case plants one bad value in a row that is otherwise good.
    struct Case {
        const char* what;
        QVariant height, latitude, june;
        int assigned;  // fields set before the failure, in the order height, latitude, jan..dec
    };
    // Height must hold a whole number, and '12.5', real 12.5 and even text '12.0' all fail.
    // Numbers in exponent form or with a comma fail too. In 'June not a number', assigned 7 covers
    // height, latitude and January to May; June on keeps -99.
    const std::vector<Case> cases = {
        {"height with a decimal part", "12.5", "40", 60.0, 0},
        {"height stored as real 12.5", 12.5, "40", 60.0, 0},
        {"height text 12.0", "12.0", "40", 60.0, 0},
        {"height not a number", "abc", "40", 60.0, 0},
        {"height null", QVariant(), "40", 60.0, 0},
        {"latitude not a number", 12, "n/a", 60.0, 1},
        {"June not a number", 12, "40", "n/a", 7},
        {"June in exponent form", 12, "40", "6e1", 7},
        {"June with a comma", 12, "40", "60,5", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CatalogueFile file;
        std::array<QVariant, 12> months;
        // The months are 10, 20, ... 120, so every month's expected value can be worked out.
        for (int m = 0; m < 12; ++m) months[m] = 10.0 * (m + 1);
        months[5] = c.june;
        file.site("Spain", "Madrid", c.height, c.latitude, months);
        SqlCatalogue catalogue(file.path());

        TSiteClimate site;
        site.height = -1;
        site.latitude = -99;
        site.monthly.fill(-99);
        // Fields are converted one by one in a fixed order, and the throw comes at the bad one.
        EXPECT_THROW(catalogue.LoadSite("Spain", "Madrid", site), CatalogueError);

        // Positions run height 0, latitude 1, month m at 2+m, and a field is set when its position
        // is below assigned. With assigned 7, May (2+4=6) is set and June (7) is not.
        EXPECT_EQ(site.height, c.assigned > 0 ? 12 : -1);
        EXPECT_EQ(site.latitude, c.assigned > 1 ? 40 : -99);
        for (int m = 0; m < 12; ++m) {
            EXPECT_EQ(site.monthly[m], c.assigned > 2 + m ? 10.0 * (m + 1) : -99) << "month " << m;
        }
    }
}

// The site's own temperatures come only as twelve good ones; whatever else the row holds
// there, the site loads as before, without them.
TEST_P(SqlCatalogueTest, LoadSiteTakesTheOwnTemperaturesOnlyWhenAllTwelveAreGood) {
    // Here the store has the site temperature columns; the next test covers their absence.
    store->siteTemperatureColumns(true);
    using Months = std::array<QVariant, 12>;
    using Temperatures = std::optional<std::array<double, 12>>;
    Months good;
    // The values are 4.5m-10, running -10 to 39.5 in steps of 4.5, and are then changed for
    // January and February.
    for (int m = 0; m < 12; ++m) good[m] = 4.5 * m - 10;
    // January is stored as text and February as an integer, so both forms must convert.
    good[0] = "-12.5";        // text
    good[1] = qlonglong(-3);  // integer
    const std::array<double, 12> goodValues = {-12.5, -3,   -1, 3.5,  8,  12.5,
                                               17,    21.5, 26, 30.5, 35, 39.5};
    // -90 and 60 are the bounds, both accepted as stored, one as a real and one as text.
    Months edges = good;
    edges[0] = -90.0;
    edges[6] = "60";
    std::array<double, 12> edgeValues = goodValues;
    edgeValues[0] = -90;
    edgeValues[6] = 60;
    // months is taken by value, so each case gets its own copy with one month changed.
    const auto with = [](Months months, int month, const QVariant& value) {
        months[month] = value;
        return months;
    };
    struct Case {
        const char* city;
        Months temperatures;
        Temperatures expected;
    };
    // A single null among the twelve, or a value just past a bound (60.5, -90.1), gives nullopt
    // for the whole set.
    const std::vector<Case> cases = {
        {"Good", good, goodValues},
        {"Edges", edges, edgeValues},
        {"None", fixtures::months(QVariant()), std::nullopt},
        {"December missing", with(good, 11, QVariant()), std::nullopt},
        {"July too hot", with(good, 6, 60.5), std::nullopt},
        {"January too cold", with(good, 0, "-90.1"), std::nullopt},
    };
    // All rows are stored before any load, so each load must pick its own city among them.
    for (const Case& c : cases) {
        // Height "100" and the "60" months are the same for every city.
        store->site("Testland", c.city, "100", "45", fixtures::months("60"));
        store->siteTemperatures("Testland", c.city, c.temperatures);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.city);
        TSiteClimate site;
        // ownTemperatures starts filled, so a nullopt result shows that LoadSite overwrote it.
        site.ownTemperatures = std::array<double, 12>{};  // the site before
        ASSERT_TRUE(catalogue->LoadSite("Testland", c.city, site));
        EXPECT_EQ(site.ownTemperatures, c.expected);
        // Height and months load whatever the temperatures hold.
        EXPECT_EQ(site.height, 100);
        EXPECT_EQ(site.monthly[11], 60);
    }
}

TEST_P(SqlCatalogueTest, LoadSiteWithoutTheTemperatureColumnsGivesNone) {
    // The temperature columns are absent from this store.
    store->siteTemperatureColumns(false);
    store->site("Germany", "Berlin", "34", "52.52", fixtures::months("55"));
    TSiteClimate site;
    // A filled value shows that LoadSite clears ownTemperatures when the columns are missing.
    site.ownTemperatures = std::array<double, 12>{};
    ASSERT_TRUE(catalogue->LoadSite("Germany", "Berlin", site));
    EXPECT_EQ(site.ownTemperatures, std::nullopt);
    // The rest of the row still loads.
    EXPECT_EQ(site.height, 34);
    EXPECT_EQ(site.monthly[0], 55);
}

// --- modules ---------------------------------------------------------------------------

TEST_P(SqlCatalogueTest, LoadModuleTakesTheLastOfRepeatedRowsAndOnlyTheTenFields) {
    // The two Acme/X1 rows below must both be storable.
    store->allowRepeats();
    insertModule(*store, "Acme", "X1");
    // The second X1 row overrides every value, in real, integer and text forms. It is the row
    // LoadModule must return.
    insertModule(*store, "Acme", "X1",
                 {{"power", 255.0},
                  {"MPP_V", "31.2"},
                  {"mpp_i", 8.17},
                  {"kailu_V", qlonglong(38)},
                  {"duanlu_i", "8.75"},
                  {"panel_maxv", "715"},
                  {"efficient", "15.6"},
                  {"area", "1.64"},
                  {"material", "POLY"},
                  {"kailu_kx", "-0.31"},
                  {"duanlu_dx", "0.06"},
                  {"mpp_mx", -120.5},
                  {"i_mx", "2.45"}});
    // X2 differs from the defaults only in power.
    insertModule(*store, "Acme", "X2", {{"power", "300"}});

    const auto module = catalogue->LoadModule("Acme", "X1");
    ASSERT_TRUE(module.has_value());
    EXPECT_EQ(module->product_name, "Acme");
    EXPECT_EQ(module->strings_type, "X1");
    // The real 255.0 reads as 255, and the integer 38 reads as 38 for kailu_V.
    EXPECT_EQ(module->power, 255);
    EXPECT_EQ(module->MPP_V, 31.2);
    EXPECT_EQ(module->mpp_i, 8.17);
    EXPECT_EQ(module->kailu_V, 38);
    EXPECT_EQ(module->duanlu_i, 8.75);
    EXPECT_EQ(module->area, 1.64);
    EXPECT_EQ(module->kailu_kx, -0.31);
    EXPECT_EQ(module->mpp_mx, -120.5);
    // Read by no check, so not read at all.
    EXPECT_EQ(module->panel_maxv, 0);
    EXPECT_EQ(module->efficient, 0);
    EXPECT_EQ(module->material, "");
    EXPECT_EQ(module->duanlu_dx, 0);
    EXPECT_EQ(module->i_mx, 0);

    // X2 carries its own override, not X1's values.
    EXPECT_EQ(catalogue->LoadModule("Acme", "X2")->power, 300);
    // The type match is case-sensitive.
    EXPECT_FALSE(catalogue->LoadModule("Acme", "x1").has_value());
    EXPECT_FALSE(catalogue->LoadModule("Acme", "X3").has_value());
}

TEST_F(SqlCatalogueFileTest, LoadModuleFailsWhenAnyMatchingRowDoesNotConvert) {
    // The bad value sits in the first of two matching rows.
    insertModule(file, "Acme", "Bad first", {{"mpp_mx", "n/a"}});
    // This second row is good, so the first one alone must cause the failure.
    insertModule(file, "Acme", "Bad first");
    insertModule(file, "Acme", "Bad last");
    // Here the last matching row fails, on a null area. Every matching row is converted, not only
    // the one kept.
    insertModule(file, "Acme", "Bad last", {{"area", QVariant()}});
    EXPECT_THROW(catalogue.LoadModule("Acme", "Bad first"), CatalogueError);
    EXPECT_THROW(catalogue.LoadModule("Acme", "Bad last"), CatalogueError);
}

TEST_P(SqlCatalogueTest, ListModulesGivesEachTypeOnceAsLoadModuleReadsIt) {
    store->allowRepeats();
    insertModule(*store, "Zeta", "Z1");
    insertModule(*store, "Acme", "X1");
    // This Bad first row has a null mpp_mx. The good one added later does not save the type, since
    // LoadModule fails on any bad row.
    insertModule(*store, "Acme", "Bad first", {{"mpp_mx", QVariant()}});
    insertModule(*store, "Acme", "X2", {{"power", "300"}});
    // A later X1 row raises power to 255.0. As in LoadModule, it is this row that must show.
    insertModule(*store, "Acme", "X1", {{"power", 255.0}, {"kailu_kx", "-0.31"}});
    insertModule(*store, "Acme", "Bad first");
    insertModule(*store, "Acme", "X0");

    const std::vector<TModuleData> all = catalogue->ListModules();
    std::vector<std::pair<std::string, std::string>> names;
    // Only the maker and type of each entry are compared first.
    for (const TModuleData& m : all) names.emplace_back(m.product_name, m.strings_type);
    // Makers ascending, types in store order, each once; a type LoadModule fails on is left out.
    const std::vector<std::pair<std::string, std::string>> expected{
        {"Acme", "X1"}, {"Acme", "X2"}, {"Acme", "X0"}, {"Zeta", "Z1"}};
    EXPECT_EQ(names, expected);
    // The same data as LoadModule, and as the one-type-at-a-time reading of the interface.
    const std::vector<TModuleData> slow = catalogue->Catalogue::ListModules();
    ASSERT_EQ(slow.size(), all.size());
    for (size_t i = 0; i < all.size(); ++i) {
        const auto loaded = catalogue->LoadModule(all[i].product_name, all[i].strings_type);
        ASSERT_TRUE(loaded);
        // For each listed module, LoadModule's result and the base version's must match it field
        // by field.
        for (const TModuleData* other : {&*loaded, &slow[i]}) {
            EXPECT_EQ(other->strings_type, all[i].strings_type);
            EXPECT_EQ(other->power, all[i].power);
            EXPECT_EQ(other->kailu_kx, all[i].kailu_kx);
            EXPECT_EQ(other->mpp_mx, all[i].mpp_mx);
            EXPECT_EQ(other->MPP_V, all[i].MPP_V);
            EXPECT_EQ(other->duanlu_i, all[i].duanlu_i);
        }
    }
    // X1 comes first, and its power is the later row's 255.
    EXPECT_EQ(all[0].power, 255);
}

// A row with a value that cannot exist fails every read of it, as a value that does not
// convert does; values at the edge of what exists read as they stand.
TEST_P(SqlCatalogueTest, ReadsRefuseRowsWithValuesThatCannotExist) {
    struct Case {
        const char* table;
        const char* column;
        QVariant value;
        bool possible;
    };
    // The refused values are a latitude past ±90, height -501 or 9001, a negative month, zero or
    // negative module and inverter ratings, open-circuit voltage 29.9 below MPP_V 30, and
    // short-circuit current 8.3 below mpp_i 8.33. Accepted are -90, height 9000, month 0 and
    // kailu_kx 0.2.
    const std::vector<Case> cases = {
        {"country_info", "latitude", "90.5", false},
        {"country_info", "latitude", -95.0, false},
        {"country_info", "latitude", "-90", true},
        {"country_info", "height", "-501", false},
        {"country_info", "height", "9001", false},
        {"country_info", "height", "9000", true},
        {"country_info", "may", "-0.1", false},
        {"country_info", "may", "0", true},
        {"panel_info", "power", "-250", false},
        {"panel_info", "MPP_V", "0", false},
        {"panel_info", "mpp_i", "0", false},
        {"panel_info", "kailu_V", "29.9", false},
        {"panel_info", "duanlu_i", "8.3", false},
        {"panel_info", "area", "0", false},
        {"panel_info", "kailu_kx", "0.2", true},
        {"inverter_info", "power_DC_MAX", "0", false},
        {"inverter_info", "max_v", "-450", false},
        {"inverter_info", "MPP_min", "0", false},
        {"inverter_info", "input_maxI", "0", false},
        {"inverter_info", "output_ACpower", "-3", false},
    };
    // Collects the module types expected to read, which ListModules must later offer exactly.
    std::vector<std::string> possibleTypes;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        // The index is appended, so each case has its own city, module type or inverter model.
        const std::string name = std::string(c.column) + " " + std::to_string(i);
        SCOPED_TRACE(name);
        const QString row = QString::fromStdString(name);
        const QString table = QString::fromLatin1(c.table);
        if (table == "country_info") {
            // The row is first stored fully good, and then the single column is replaced, so that
            // value alone decides the outcome.
            store->site("Nowhere", row, "34", "52.5", fixtures::months("55"));
            store->exec(
                "UPDATE country_info SET " + QString::fromLatin1(c.column) + " = ? WHERE city = ?",
                {c.value, row});
            TSiteClimate site;
            site.height = -1;
            site.latitude = -99;
            site.monthly.fill(-99);
            // An accepted value must load, and nothing else is checked.
            if (c.possible) {
                EXPECT_TRUE(catalogue->LoadSite("Nowhere", name, site));
                continue;
            }
            EXPECT_THROW(catalogue->LoadSite("Nowhere", name, site), CatalogueError);
            // Refused before any field is taken.
            EXPECT_EQ(site.height, -1);
            EXPECT_EQ(site.latitude, -99);
            EXPECT_EQ(site.monthly[0], -99);
        } else if (table == "panel_info") {
            // The module type is the case name, and only the one column is overridden.
            insertModule(*store, "Acme", row, {{c.column, c.value}});
            if (c.possible) possibleTypes.push_back(name);
            if (c.possible) {
                EXPECT_TRUE(catalogue->LoadModule("Acme", name).has_value());
            } else {
                EXPECT_THROW(catalogue->LoadModule("Acme", name), CatalogueError);
            }
        } else {
            // Every inverter case is refused. The column is overwritten in a complete data sheet.
            QVariantMap inverter = inverterRow(row);
            inverter[c.column] = c.value;
            insertInverter(*store, inverter);
            EXPECT_THROW(catalogue->LoadInverter(name), CatalogueError);
        }
    }
    // The module search offers only the modules that read.
    Strings listed;
    // Of all the panel cases, only the kailu_kx 0.2 module reads, so it alone is listed.
    for (const TModuleData& module : catalogue->ListModules())
        listed.push_back(module.strings_type);
    EXPECT_EQ(listed, possibleTypes);
}

TEST_P(SqlCatalogueTest, InsertModuleWritesAllFifteenColumnsInPlainForm) {
    TModuleData module;
    // The quote in the maker checks that names with quotes are written and matched literally.
    module.product_name = "O'Neil Solar";
    module.strings_type = "ON-450";
    module.power = 450;
    module.MPP_V = 30;
    module.mpp_i = 4.6;
    module.kailu_V = 36;
    module.duanlu_i = 4.9;
    module.panel_maxv = 715;
    module.efficient = 10.6;
    module.area = 1.28;
    module.material = "POLY";
    module.kailu_kx = -0.33;
    module.duanlu_dx = 0.05;
    module.mpp_mx = -118.8;
    module.i_mx = 2.45;

    // ModuleExists matches maker and type exactly, without case folding.
    EXPECT_FALSE(catalogue->ModuleExists("O'Neil Solar", "ON-450"));
    catalogue->InsertModule(module);
    EXPECT_TRUE(catalogue->ModuleExists("O'Neil Solar", "ON-450"));
    EXPECT_FALSE(catalogue->ModuleExists("o'neil solar", "ON-450"));
    EXPECT_FALSE(catalogue->ModuleExists("O'Neil Solar", "ON-451"));

    // Plain form: "450" and not "450.0", in untyped SQLite columns as text.
    EXPECT_EQ(store->rows("SELECT product_name, strings_type, power, MPP_V, mpp_i, "
                          "kailu_V, duanlu_i, panel_maxv, efficient, area, material, kailu_kx, "
                          "duanlu_dx, mpp_mx, i_mx FROM panel_info"),
              QStringList{"O'Neil Solar|ON-450|450|30|4.6|36|4.9|715|10.6|1.28|POLY|-0.33|"
                          "0.05|-118.8|2.45"});
    // typeof is SQLite's function, so the stored-type check runs only there.
    if (!store->isPostgres()) {
        EXPECT_EQ(store->rows("SELECT typeof(power) FROM panel_info"), QStringList{"text"});
    }
    // The round trip gives back the numbers that were written.
    const auto back = catalogue->LoadModule("O'Neil Solar", "ON-450");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->power, 450);
    EXPECT_EQ(back->mpp_mx, -118.8);
}

TEST_P(SqlCatalogueTest, InsertModuleRefusesANumberThatIsNotFinite) {
    // NaN and infinity cannot be written in the plain form a number gets.
    for (const double bad :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        TModuleData module;
        module.product_name = "Acme";
        module.strings_type = "X1";
        module.kailu_kx = bad;
        // Each insert throws before it writes anything.
        EXPECT_THROW(catalogue->InsertModule(module), CatalogueError);
    }
    // No row was added for either value.
    EXPECT_EQ(store->rows("SELECT count(*) FROM panel_info"), QStringList{"0"});
}

// --- inverters -------------------------------------------------------------------------

TEST_P(SqlCatalogueTest, LoadInverterReadsTheFirstRowAsStoredText) {
    store->allowRepeats();
    insertInverter(*store, inverterRow("JUV-R3KTL"));
    // A second row of the same model, with another max_v and picture, must be ignored, since the
    // first row wins.
    QVariantMap second = inverterRow("JUV-R3KTL");
    second["max_v"] = "600";
    second["pic"] = QByteArray("other");
    insertInverter(*store, second);
    QVariantMap noPicture = inverterRow("JUV-R5K");
    // A null of byte-array type stores NULL in pic.
    noPicture["pic"] = QVariant(QMetaType::fromType<QByteArray>());
    insertInverter(*store, noPicture);

    const auto inverter = catalogue->LoadInverter("JUV-R3KTL");
    ASSERT_TRUE(inverter.has_value());
    EXPECT_EQ(inverter->inverter_type, "JUV-R3KTL");
    EXPECT_EQ(inverter->work_temp, "-25～+60℃");
    EXPECT_EQ(inverter->protect_grade, "IP65(outdoor)");
    EXPECT_EQ(inverter->noise_grade, "<45");
    EXPECT_EQ(inverter->pinterface, "RS485");
    EXPECT_EQ(inverter->geli_type, "Frequency Transformer");
    EXPECT_EQ(inverter->ssize, "436*298*231");
    EXPECT_EQ(inverter->weight, "30Kg");
    EXPECT_EQ(inverter->power_erding, "3");
    EXPECT_EQ(inverter->power_DC_MAX, "3.30");  // text as stored
    EXPECT_EQ(inverter->max_v, "450");          // a real 450.0, in its plain form
    EXPECT_EQ(inverter->MPP_min, "200");
    EXPECT_EQ(inverter->mpp_range, "200-400");
    EXPECT_EQ(inverter->input_maxI, "15");
    EXPECT_EQ(inverter->wire_type, "Dip water terminal Blocks");
    EXPECT_EQ(inverter->output_ACpower, "3");
    EXPECT_EQ(inverter->output_ACpower_max, "");  // nothing on the design side reads it
    EXPECT_EQ(inverter->range_v, "180～260VAC");
    EXPECT_EQ(inverter->range_hz, "50/60±1.5Hz");
    EXPECT_EQ(inverter->zongxiebo, "≤3%");
    EXPECT_EQ(inverter->factor_power, ">0.99");
    EXPECT_EQ(inverter->xiaolv_max, "94.7%");
    EXPECT_EQ(inverter->xiaolv_ouzhou, "93.4%");
    EXPECT_EQ(inverter->xiaolv_erding, "0.934");
    EXPECT_EQ(inverter->xiaolv_zuida, "0.947");
    // The picture comes back byte for byte, embedded NULs included, so its length stays 16.
    EXPECT_EQ(inverter->pic, kPicture.toStdString());
    EXPECT_EQ(inverter->pic.size(), 16u);

    // The _value fields hold the parsed numbers of the seven columns that computations use, taken
    // from the same row.
    EXPECT_EQ(inverter->power_DC_MAX_value, 3.3);
    EXPECT_EQ(inverter->max_v_value, 450);
    EXPECT_EQ(inverter->MPP_min_value, 200);
    EXPECT_EQ(inverter->input_maxI_value, 15);
    EXPECT_EQ(inverter->output_ACpower_value, 3);
    EXPECT_EQ(inverter->xiaolv_erding_value, 0.934);
    EXPECT_EQ(inverter->xiaolv_zuida_value, 0.947);

    const auto withoutPicture = catalogue->LoadInverter("JUV-R5K");
    ASSERT_TRUE(withoutPicture.has_value());
    // A NULL picture reads as an empty string.
    EXPECT_EQ(withoutPicture->pic, "");
    // The model match is case-sensitive.
    EXPECT_FALSE(catalogue->LoadInverter("juv-r3ktl").has_value());
    EXPECT_FALSE(catalogue->LoadInverter("JUV-R9K").has_value());
}

TEST_P(SqlCatalogueTest, LoadInverterFailsWhenAComputedColumnDoesNotConvert) {
    // These seven columns are parsed into numbers. A text such as "2*12" is not a number, since no
    // expression is evaluated, and must fail the load.
    const QStringList computed = {"power_DC_MAX",   "max_v",         "MPP_min",     "input_maxI",
                                  "output_ACpower", "xiaolv_erding", "xiaolv_zuida"};
    for (const QString& column : computed) {
        QVariantMap row = inverterRow("M-" + column);
        row[column] = "2*12";
        insertInverter(*store, row);
    }
    // A shown-only column may hold anything.
    QVariantMap shownOnly = inverterRow("M-shown");
    // A shown-only column is passed through as text, so "n/a" there does not fail the load.
    shownOnly["power_erding"] = "n/a";
    shownOnly["output_ACpower_max"] = "n/a";
    insertInverter(*store, shownOnly);

    // Each model has a bad value in exactly one computed column.
    for (const QString& column : computed) {
        EXPECT_THROW(catalogue->LoadInverter(("M-" + column).toStdString()), CatalogueError)
            << column.toStdString();
    }
    EXPECT_TRUE(catalogue->LoadInverter("M-shown").has_value());
}

TEST_P(SqlCatalogueTest, InsertInverterAddsEveryColumnButThePicture) {
    TInverterData inverter;
    inverter.inverter_type = "O'Brien 3K";
    inverter.work_temp = "-25～+60℃";
    inverter.power_DC_MAX = "3.3";
    inverter.max_v = "450";
    inverter.MPP_min = "200";
    inverter.input_maxI = "15";
    inverter.output_ACpower = "3";
    inverter.output_ACpower_max = "3.3";
    inverter.xiaolv_max = "94.7%";
    inverter.xiaolv_erding = "0.934";
    inverter.xiaolv_zuida = "0.947";
    // The picture field is set, but an insert leaves pic unwritten.
    inverter.pic = "not written by an insert";

    // The model name with a quote must be stored and found literally and case-sensitively.
    EXPECT_FALSE(catalogue->InverterExists("O'Brien 3K"));
    catalogue->InsertInverter(inverter);
    EXPECT_TRUE(catalogue->InverterExists("O'Brien 3K"));
    EXPECT_FALSE(catalogue->InverterExists("o'brien 3k"));

    // The insert writes output_ACpower_max, which LoadInverter leaves empty, and pic stays NULL.
    EXPECT_EQ(store->rows("SELECT work_temp, output_ACpower_max, xiaolv_max, pic "
                          "FROM inverter_info WHERE inverter_type = ?",
                          {"O'Brien 3K"}),
              QStringList{"-25～+60℃|3.3|94.7%|null"});
    // The computed text is read back as written, and its parsed value is filled in.
    const auto back = catalogue->LoadInverter("O'Brien 3K");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->power_DC_MAX, "3.3");
    EXPECT_EQ(back->xiaolv_zuida_value, 0.947);
    EXPECT_EQ(back->pic, "");
}

TEST_P(SqlCatalogueTest, StoreInverterPictureReplacesOnlyThePictureOfTheFirstRow) {
    store->allowRepeats();
    QVariantMap first = inverterRow("JUV-R2KTL");
    // The first JUV-R2KTL row has no picture, and the second has one and a different max_v.
    first["pic"] = QVariant(QMetaType::fromType<QByteArray>());
    insertInverter(*store, first);
    QVariantMap second = inverterRow("JUV-R2KTL");
    second["pic"] = QByteArray("second");
    second["max_v"] = "500";
    insertInverter(*store, second);
    insertInverter(*store, inverterRow("JUV-R5K"));
    // Rows are dumped in store order, so the before and after dumps line up row for row.
    const QString dump =
        "SELECT inverter_type, max_v, work_temp, pic FROM inverter_info ORDER BY " +
        store->storeOrder();
    const QStringList before = store->rows(dump);

    // The 15 bytes include an embedded NUL, which must survive the write.
    const std::string jpeg("\xFF\xD8new\0picture\xFF\xD9", 15);
    EXPECT_TRUE(catalogue->StoreInverterPicture("JUV-R2KTL", jpeg));

    QStringList expected = before;
    // Only the pic of the first JUV-R2KTL row changes, shown in the dump as a hex literal. The
    // second row and JUV-R5K stay as they were.
    expected[0] = "JUV-R2KTL|450|-25～+60℃|x'" +
                  QString::fromLatin1(QByteArray::fromStdString(jpeg).toHex()) + "'";
    EXPECT_EQ(store->rows(dump), expected);
    EXPECT_EQ(catalogue->LoadInverter("JUV-R2KTL")->pic, jpeg);

    // No bytes: the model has no picture again.
    EXPECT_TRUE(catalogue->StoreInverterPicture("JUV-R2KTL", ""));
    // The empty write restored the first row's NULL pic, so the whole dump equals the original.
    EXPECT_EQ(store->rows(dump), before);
}

TEST_P(SqlCatalogueTest, StoreInverterPictureOfAMissingModelWritesNothing) {
    insertInverter(*store, inverterRow("JUV-R2KTL"));
    const QString dump = "SELECT inverter_type, pic FROM inverter_info";
    const QStringList before = store->rows(dump);
    // A missing model, a case variant and a quote-laden name each return false.
    EXPECT_FALSE(catalogue->StoreInverterPicture("JUV-R9K", "jpeg"));
    EXPECT_FALSE(catalogue->StoreInverterPicture("juv-r2ktl", "jpeg"));
    EXPECT_FALSE(catalogue->StoreInverterPicture("' OR 1=1 --", "jpeg"));
    // None of the failed calls changed any row.
    EXPECT_EQ(store->rows(dump), before);
}

TEST_P(SqlCatalogueTest, WritesBetweenBeginAndCommitLandTogetherOrNotAtAll) {
    TModuleData module;
    module.product_name = "Acme";
    module.strings_type = "X1";
    TInverterData inverter;
    inverter.inverter_type = "JUV-R3KTL";
    // Numbers where a typed store wants them.
    for (std::string* number :
         {&inverter.power_DC_MAX, &inverter.max_v, &inverter.MPP_min, &inverter.input_maxI,
          &inverter.output_ACpower, &inverter.xiaolv_erding, &inverter.xiaolv_zuida}) {
        *number = "1";
    }

    // The two inserts and the picture write all fall inside one open write.
    catalogue->BeginWrite();
    catalogue->InsertModule(module);
    catalogue->InsertInverter(inverter);
    EXPECT_TRUE(catalogue->StoreInverterPicture("JUV-R3KTL", "jpeg"));  // sees the new row
    // The rollback discards all three writes together.
    catalogue->RollbackWrite();
    EXPECT_FALSE(catalogue->ModuleExists("Acme", "X1"));
    EXPECT_FALSE(catalogue->InverterExists("JUV-R3KTL"));

    catalogue->BeginWrite();
    catalogue->InsertModule(module);
    // After the commit, the insert stays even through the extra rollback below.
    catalogue->CommitWrite();
    catalogue->RollbackWrite();  // nothing left to undo
    EXPECT_EQ(store->rows("SELECT product_name FROM panel_info"), QStringList{"Acme"});

    // An open write fails the next Begin; a rollback ends it.
    catalogue->BeginWrite();
    // A second BeginWrite while one is open throws and leaves the open write in place.
    EXPECT_THROW(catalogue->BeginWrite(), CatalogueError);
    catalogue->RollbackWrite();
    // After the rollback, a new write can begin again.
    EXPECT_NO_THROW(catalogue->BeginWrite());
    catalogue->RollbackWrite();
}

// --- other shapes of the same tables ---------------------------------------------------

// Typed columns, extra columns, another column order, and names declared NOCASE.
const QStringList kOtherSchema = {
    "CREATE TABLE country_info (id INTEGER PRIMARY KEY, note TEXT DEFAULT 'x', "
    "dec REAL, nov REAL, oct REAL, sep REAL, aug REAL, jul REAL, jun REAL, may REAL, apr REAL, "
    "mar REAL, feb REAL, jan REAL, latitude REAL, height INTEGER, city TEXT COLLATE NOCASE, "
    "country TEXT COLLATE NOCASE)",
    "CREATE TABLE panel_info (id INTEGER PRIMARY KEY, i_mx REAL, mpp_mx REAL, duanlu_dx REAL, "
    "kailu_kx REAL, material TEXT, area REAL, efficient REAL, panel_maxv REAL, duanlu_i REAL, "
    "kailu_V REAL, mpp_i REAL, MPP_V REAL, power REAL, strings_type TEXT COLLATE NOCASE, "
    "product_name TEXT COLLATE NOCASE, added TEXT)",
    "CREATE TABLE inverter_info (id INTEGER PRIMARY KEY, pic BLOB, xiaolv_zuida REAL, "
    "xiaolv_erding REAL, xiaolv_ouzhou TEXT, xiaolv_max TEXT, factor_power TEXT, "
    "zongxiebo TEXT, range_hz TEXT, range_v TEXT, output_ACpower_max REAL, output_ACpower REAL, "
    "wire_type TEXT, input_maxI REAL, mpp_range TEXT, MPP_min INTEGER, max_v REAL, "
    "power_DC_MAX REAL, power_erding REAL, weight TEXT, ssize TEXT, geli_type TEXT, "
    "pinterface TEXT, noise_grade TEXT, protect_grade TEXT, work_temp TEXT, "
    "inverter_type TEXT COLLATE NOCASE UNIQUE)",
};

TEST(SqlCatalogueSchema, TablesWithMoreColumnsInAnotherOrderWork) {
    // Typed columns with affinity, extra columns, a reversed column order and NOCASE names.
    CatalogueFile file(kOtherSchema);
    // Text values go into INTEGER and REAL columns, which store them as numbers.
    file.site("Germany", "Berlin", "34", "52.52", fixtures::months("60.5"));
    SqlCatalogue catalogue(file.path());

    EXPECT_EQ(catalogue.ListCountries(), Strings{"Germany"});
    TSiteClimate site;
    ASSERT_TRUE(catalogue.LoadSite("Germany", "Berlin", site));
    EXPECT_EQ(site.height, 34);
    // A REAL column keeps 60.5, and it reads back as the number.
    EXPECT_EQ(site.monthly[11], 60.5);

    // A module that can exist: a read refuses one with zero voltages, currents or area.
    catalogue.InsertModule(test::moduleRecord("Acme", "X1", {.mpp_mx = -118.8}));
    // The insert names its columns, so the extra id and added columns and the reversed order do
    // not matter.
    EXPECT_EQ(catalogue.ListModuleTypes("Acme"), Strings{"X1"});
    EXPECT_EQ(catalogue.LoadModule("Acme", "X1")->mpp_mx, -118.8);

    TInverterData inverter;
    inverter.inverter_type = "JUV-R3KTL";
    inverter.power_DC_MAX = "3.30";
    inverter.max_v = "450";
    inverter.MPP_min = "200";
    inverter.input_maxI = "12";
    inverter.output_ACpower = "3";
    inverter.xiaolv_erding = "0.955";
    inverter.xiaolv_zuida = "0.964";
    catalogue.InsertInverter(inverter);
    // The picture goes into a BLOB column.
    ASSERT_TRUE(catalogue.StoreInverterPicture("JUV-R3KTL", "jpeg"));
    const auto back = catalogue.LoadInverter("JUV-R3KTL");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->power_DC_MAX, "3.3");  // a REAL column keeps the number, not the text
    EXPECT_EQ(back->max_v, "450");
    EXPECT_EQ(back->xiaolv_erding, "0.955");
    EXPECT_EQ(back->pic, "jpeg");
}

TEST(SqlCatalogueSchema, TablesWithoutRowidWork) {
    QStringList schema;
    // Every table in schema::kTables is rebuilt with its own columns and its key as the primary
    // key, WITHOUT ROWID, so no rowid exists to read or write by.
    for (const schema::Table* table : schema::kTables) {
        std::string key;
        for (const std::string_view column : table->key) {
            // A ", " separator goes before every key column but the first.
            key += key.empty() ? "" : ", ";
            key += column;
        }
        schema << QString::fromStdString("CREATE TABLE " + std::string(table->name) + " (" +
                                         schema::columnList(table->columns) + ", PRIMARY KEY (" +
                                         key + ")) WITHOUT ROWID");
    }
    CatalogueFile file(schema);
    // Two Berlin-region rows show that cities list and load without a rowid.
    file.site("Germany", "Berlin", 34, 52.52, fixtures::months(60.0));
    file.site("Germany", "Aachen", 173, 50.78, fixtures::months(55.0));
    insertModule(file, "Acme", "X1");
    insertInverter(file, inverterRow("JUV-R3KTL"));
    SqlCatalogue catalogue(file.path());

    EXPECT_EQ(catalogue.ListCountries(), Strings{"Germany"});
    Strings cities = catalogue.ListCities("Germany");
    std::sort(cities.begin(), cities.end());  // in whatever order the store keeps them
    EXPECT_EQ(cities, (Strings{"Aachen", "Berlin"}));
    TSiteClimate site;
    ASSERT_TRUE(catalogue.LoadSite("Germany", "Berlin", site));
    EXPECT_EQ(site.height, 34);
    EXPECT_EQ(catalogue.ListModuleTypes("Acme"), Strings{"X1"});
    EXPECT_EQ(catalogue.LoadModule("Acme", "X1")->power, 250);
    EXPECT_EQ(catalogue.LoadInverter("JUV-R3KTL")->pic, kPicture.toStdString());

    // The whole loaded record is copied under a new model name, so the insert writes every column
    // it writes.
    TInverterData inverter = *catalogue.LoadInverter("JUV-R3KTL");
    inverter.inverter_type = "JUV-R4KTL";
    catalogue.InsertInverter(inverter);
    // The picture is stored by model and needs no rowid.
    EXPECT_TRUE(catalogue.StoreInverterPicture("JUV-R4KTL", "jpeg"));
    EXPECT_EQ(catalogue.LoadInverter("JUV-R4KTL")->pic, "jpeg");
    // JUV-R3KTL keeps its own picture, so only the named model's row changed.
    EXPECT_EQ(catalogue.LoadInverter("JUV-R3KTL")->pic, kPicture.toStdString());
    TModuleData module = *catalogue.LoadModule("Acme", "X1");
    module.strings_type = "X2";
    // The loaded module is inserted under a new type and can then be found.
    catalogue.InsertModule(module);
    EXPECT_TRUE(catalogue.ModuleExists("Acme", "X2"));
}

TEST(SqlCatalogueSchema, NamesStayExactInColumnsDeclaredNocase) {
    CatalogueFile file(kOtherSchema);
    file.site("Germany", "Berlin", 34, 52.52, fixtures::months(60.0));
    // The two spellings of Germany and of Acme count as one name in these NOCASE columns.
    file.site("germany", "Kiel", 5, 54.3, fixtures::months(60.0));
    insertModule(file, "Acme", "X1");
    insertModule(file, "acme", "Y1");
    insertModule(file, "Acme", "X2");
    SqlCatalogue catalogue(file.path());
    TSiteClimate site;

    // Each spelling once, in byte order, though the columns take them for one name.
    EXPECT_EQ(catalogue.ListCountries(), (Strings{"Germany", "germany"}));
    EXPECT_EQ(catalogue.ListModuleMakers(), (Strings{"Acme", "acme"}));

    // Lookups stay exact and case-sensitive, though NOCASE columns would match other spellings of
    // the same name with =.
    EXPECT_EQ(catalogue.ListCities("GERMANY"), Strings{});
    EXPECT_FALSE(catalogue.LoadSite("germany", "berlin", site));
    EXPECT_EQ(catalogue.ListModuleTypes("ACME"), Strings{});
    // Module checks and loads match maker and type exactly, as the site reads do.
    EXPECT_FALSE(catalogue.ModuleExists("acme", "x1"));
    EXPECT_FALSE(catalogue.LoadModule("acme", "X1").has_value());
}

}  // namespace
}  // namespace juv
