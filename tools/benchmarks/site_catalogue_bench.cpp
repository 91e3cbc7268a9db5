// The bigger site list and the site by coordinates over the seed catalogue as it ships:
// start-up against a catalogue of the 518 prepared sites only (no grid, no positions), and
// the look-ups of the coordinates dialog.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <chrono>
#include <string_view>

#include "catalogue/sql_catalogue.h"
#include "engine/coordinates.h"
#include "textfiles/csv_table.h"
#include "tools/benchmarks/seed_catalogue.h"
#include "tools/scenario/scenario.h"
#include "workflow/design_workflow.h"
#include "workflow/location_page.h"

namespace {

// The seed catalogue, and a copy of it cut back to the sites of data/sites.csv: the
// catalogue as it was before the GeoNames cities and the grid.
struct Catalogues {
    QTemporaryDir folder;
    QString bigger = juv::bench::seedCatalogue();
    QString before;
    bool ready = false;

    Catalogues() {
        before = juv::bench::copyOfSeed(folder, QStringLiteral("before.sqlite"));
        if (before.isEmpty()) return;
        QFile sites(QStringLiteral(JUV_DATA_DIR "/sites.csv"));
        if (!sites.open(QIODevice::ReadOnly)) return;
        const QByteArray bytes = sites.readAll();
        const juv::CsvTable prepared =
            juv::CsvTable::parse(std::string_view(bytes.constData(), std::size_t(bytes.size())));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                        QStringLiteral("bench-before"));
            db.setDatabaseName(before);
            db.open();
            QSqlQuery q(db);
            q.exec(QStringLiteral("CREATE TEMP TABLE keep (country TEXT, city TEXT)"));
            q.exec(QStringLiteral("BEGIN"));
            QSqlQuery insert(db);
            insert.prepare(QStringLiteral("INSERT INTO keep VALUES (?, ?)"));
            const auto country = std::size_t(prepared.column("country"));
            const auto city = std::size_t(prepared.column("city"));
            for (const juv::CsvRow& row : prepared.rows) {
                insert.addBindValue(QString::fromStdString(row[country]));
                insert.addBindValue(QString::fromStdString(row[city]));
                insert.exec();
            }
            q.exec(QStringLiteral("COMMIT"));
            q.exec(
                QStringLiteral("DELETE FROM country_info WHERE NOT EXISTS (SELECT 1 FROM keep "
                               "WHERE keep.country = country_info.country AND keep.city = "
                               "country_info.city)"));
            q.exec(QStringLiteral("DROP TABLE irradiation_grid"));
            q.exec(QStringLiteral("DROP TABLE site_position"));
            q.exec(QStringLiteral("VACUUM"));
            q.exec(QStringLiteral("SELECT count(*) FROM country_info"));
            ready = q.next() && q.value(0).toInt() == int(prepared.rows.size());
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("bench-before"));
    }
};

const Catalogues& catalogues() {
    static const Catalogues made;
    return made;
}

bool ready(benchmark::State& state) { return juv::bench::seedReady(state, catalogues().ready); }

// The window's start-up over a catalogue opened afresh: the country list, the makers of
// the three strings and the first inverter model.
double startUp(const QString& file) {
    const auto start = std::chrono::steady_clock::now();
    juv::SqlCatalogue catalogue(file);
    juv::DesignedTexts texts;
    juv::RecordedMessages messages;
    juv::ApplicationState app;
    juv::DesignWorkflow workflow(catalogue, texts, messages, app);
    workflow.createMainWindow();
    benchmark::DoNotOptimize(workflow.page().control("ComboBox1").items.size());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Both start-ups in turn in the same run, so that the ratio compares like with like.
void BM_StartUpBiggerToBefore(benchmark::State& state) {
    if (!ready(state)) return;
    double bigger = 0;
    double before = 0;
    for (auto _ : state) {
        before += startUp(catalogues().before);
        bigger += startUp(catalogues().bigger);
    }
    juv::bench::millisecondsPerRun(state, "before_ms", before);
    juv::bench::millisecondsPerRun(state, "bigger_ms", bigger);
    state.counters["ratio"] = bigger / before;
}
BENCHMARK(BM_StartUpBiggerToBefore)->Unit(benchmark::kMillisecond)->MinTime(5);

// What OK in the coordinates dialog asks of the catalogue: the cell of the point.
void BM_CoordinatesCell(benchmark::State& state) {
    if (!ready(state)) return;
    juv::SqlCatalogue catalogue(catalogues().bigger);
    double lat = -60;
    for (auto _ : state) {
        const juv::GridCorner cell = juv::gridCellOf(lat, 10.9);
        benchmark::DoNotOptimize(catalogue.LoadGridCell(cell.lat, cell.lon));
        lat = lat > 70 ? -60 : lat + 7.3;
    }
}
BENCHMARK(BM_CoordinatesCell)->Unit(benchmark::kMicrosecond);

// The whole site by coordinates as the dialog's OK sets it: the cell, the site models and
// every display, with a site in use before.
void BM_CoordinatesSite(benchmark::State& state) {
    if (!ready(state)) return;
    juv::SqlCatalogue catalogue(catalogues().bigger);
    juv::DesignedTexts texts;
    juv::RecordedMessages messages;
    juv::ApplicationState app;
    juv::DesignWorkflow workflow(catalogue, texts, messages, app);
    workflow.createMainWindow();
    double lat = 48.37;
    for (auto _ : state) {
        workflow.location().chooseCoordinates(lat, 10.9, 494, "Augsburg");
        lat = lat > 50 ? 40.1 : lat + 1.1;
    }
}
BENCHMARK(BM_CoordinatesSite)->Unit(benchmark::kMicrosecond);

// The nearest catalogue city the dialog names as the user types: the first call reads the
// positions, every later one searches them.
void BM_NearestCity(benchmark::State& state) {
    if (!ready(state)) return;
    juv::SqlCatalogue catalogue(catalogues().bigger);
    catalogue.NearestSite(0, 0);
    double lon = -170;
    for (auto _ : state) {
        benchmark::DoNotOptimize(catalogue.NearestSite(48.37, lon));
        lon = lon > 170 ? -170 : lon + 13.1;
    }
}
BENCHMARK(BM_NearestCity)->Unit(benchmark::kMicrosecond);

}  // namespace
