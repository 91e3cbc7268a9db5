// What the designer waits for while the program reads the catalogue: the start-up lists, the
// module list behind "Which modules fit?" (read, and kept), and the table of inverter models;
// over the seed catalogue and over a copy with ten times its module rows. Each figure comes
// beside a bare floor measured in the same run: SQLite's C interface reading the same
// columns into plain structs, with no conversion, check or toolkit in between.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QTemporaryDir>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "catalogue/catalogue_rows.h"
#include "catalogue/schema.h"
#include "catalogue/sql_catalogue.h"
#include "tools/benchmarks/seed_catalogue.h"
#include "tools/scenario/scenario.h"
#include "workflow/design_workflow.h"
#include "workflow/sizing_assistant.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The seed catalogue, and a copy with each module row there ten times: the nine copies
// of a row carry the type name with " #1" … " #9" after it, so that every copy is a type
// of its own under the same maker.
struct Catalogues {
    QTemporaryDir folder;
    std::string seed = juv::bench::seedCatalogue().toStdString();
    std::string tenfold;
    bool ready = false;

    Catalogues() {
        tenfold = juv::bench::copyOfSeed(folder, QStringLiteral("tenfold.sqlite")).toStdString();
        if (tenfold.empty()) return;
        sqlite3* db = nullptr;
        if (sqlite3_open(tenfold.c_str(), &db) != SQLITE_OK) return;
        std::string columns;
        std::string copied;
        for (const juv::schema::Column& column : juv::schema::kModules.columns) {
            const std::string name(column.name);
            columns += (columns.empty() ? "" : ", ") + name;
            copied +=
                (copied.empty() ? "" : ", ") + (name == "strings_type" ? name + " || ?1" : name);
        }
        const std::string copy = "INSERT INTO panel_info (" + columns + ") SELECT " + copied +
                                 " FROM panel_info WHERE rowid <= ?2";
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        bool done = sqlite3_prepare_v2(db, copy.c_str(), -1, &insert, nullptr) == SQLITE_OK;
        const sqlite3_int64 rows = rowCount(db);
        for (int k = 1; done && k <= 9; ++k) {
            const std::string suffix = " #" + std::to_string(k);
            sqlite3_bind_text(insert, 1, suffix.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(insert, 2, rows);
            done = sqlite3_step(insert) == SQLITE_DONE;
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        done = done && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        ready = done && rowCount(db) == 10 * rows;
        sqlite3_close(db);
    }

    static sqlite3_int64 rowCount(sqlite3* db) {
        sqlite3_stmt* count = nullptr;
        sqlite3_prepare_v2(db, "SELECT count(*) FROM panel_info", -1, &count, nullptr);
        const sqlite3_int64 rows =
            sqlite3_step(count) == SQLITE_ROW ? sqlite3_column_int64(count, 0) : -1;
        sqlite3_finalize(count);
        return rows;
    }
    const std::string& file(bool ten) const { return ten ? tenfold : seed; }
};

const Catalogues& catalogues() {
    static const Catalogues made;
    return made;
}

bool ready(benchmark::State& state) { return juv::bench::seedReady(state, catalogues().ready); }

// --- the floor -------------------------------------------------------------------------

struct BareModule {
    std::string maker, type;
    double numbers[8];
};

std::string text(sqlite3_stmt* statement, int column) {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return bytes == nullptr
               ? std::string()
               : std::string(bytes, std::size_t(sqlite3_column_bytes(statement, column)));
}

sqlite3* openBare(const std::string& file) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    return db;
}

// The columns the program reads of every module, in the order it reads them.
std::string moduleColumns() {
    std::string list;
    for (const juv::schema::Column* column : juv::moduleReadColumns())
        list += (list.empty() ? "" : ", ") + std::string(column->name);
    return list;
}

// Every module row, makers ascending and rows in store order within a maker, into structs.
std::vector<BareModule> bareModules(sqlite3* db) {
    const std::string select = "SELECT " + moduleColumns() +
                               " FROM panel_info ORDER BY product_name COLLATE BINARY, rowid";
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, select.c_str(), -1, &statement, nullptr);
    std::vector<BareModule> modules;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        BareModule& m = modules.emplace_back();
        m.maker = text(statement, 0);
        m.type = text(statement, 1);
        for (int i = 0; i < 8; ++i) m.numbers[i] = sqlite3_column_double(statement, 2 + i);
    }
    sqlite3_finalize(statement);
    return modules;
}

std::vector<std::string> bareList(sqlite3* db, const char* select) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, select, -1, &statement, nullptr);
    std::vector<std::string> names;
    while (sqlite3_step(statement) == SQLITE_ROW) names.push_back(text(statement, 0));
    sqlite3_finalize(statement);
    return names;
}

// The start-up lists read bare with the program's statements: each maker once (a seek of
// the index per maker) and each country once, ascending.
std::size_t bareStartUpLists(const std::string& file) {
    sqlite3* db = openBare(file);
    const std::size_t names =
        bareList(db,
                 "WITH RECURSIVE next(name) AS (SELECT min(product_name COLLATE BINARY) FROM "
                 "panel_info UNION ALL SELECT (SELECT min(product_name COLLATE BINARY) FROM "
                 "panel_info WHERE product_name COLLATE BINARY > next.name) FROM next WHERE "
                 "next.name IS NOT NULL) SELECT name FROM next WHERE name IS NOT NULL")
            .size() +
        bareList(db, "SELECT DISTINCT country COLLATE BINARY FROM country_info ORDER BY 1").size();
    sqlite3_close(db);
    return names;
}

// --- the program's reads ---------------------------------------------------------------

struct Design {
    explicit Design(const std::string& file)
        : catalogue(QString::fromStdString(file)), workflow(catalogue, texts, messages, app) {
        workflow.createMainWindow();
    }
    // The first site, as the sizing pages need one.
    void chooseSite() {
        workflow.page().userChoose("ComboBox1", 0);
        workflow.page().userChoose("ComboBox2", 0);
    }
    juv::SqlCatalogue catalogue;
    juv::DesignedTexts texts;
    juv::RecordedMessages messages;
    juv::ApplicationState app;
    juv::DesignWorkflow workflow;
};

// Reading the module list as the module dialog does when it has none kept (the first
// opening, or the catalogue changed): every row read, converted and checked, and the makers
// of its list; beside the floor reading the same rows.
void BM_ModuleListRead(benchmark::State& state, bool ten) {
    if (!ready(state)) return;
    Design d(catalogues().file(ten));
    juv::SizingAssistant& sizing = d.workflow.sizing();
    sqlite3* bare = openBare(catalogues().file(ten));
    double floor = 0;
    double read = 0;
    std::size_t modules = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        modules = bareModules(bare).size();
        floor += secondsSince(start);
        const Clock::time_point ours = Clock::now();
        sizing.forgetModuleList();
        benchmark::DoNotOptimize(sizing.moduleMakers().size());
        read += secondsSince(ours);
    }
    sqlite3_close(bare);
    state.counters["rows"] = static_cast<double>(modules);
    state.counters["types"] = static_cast<double>(sizing.moduleList().size());
    juv::bench::millisecondsPerRun(state, "floor_ms", floor);
    juv::bench::millisecondsPerRun(state, "read_ms", read);
    state.counters["ratio"] = read / floor;
}
BENCHMARK_CAPTURE(BM_ModuleListRead, seed, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ModuleListRead, tenfold, true)->Unit(benchmark::kMillisecond);

// Opening the module dialog with the list kept: the catalogue asked whether its modules
// changed, and the makers taken from the kept list.
void BM_ModuleListKept(benchmark::State& state, bool ten) {
    if (!ready(state)) return;
    Design d(catalogues().file(ten));
    juv::SizingAssistant& sizing = d.workflow.sizing();
    sizing.moduleList();
    sqlite3* bare = openBare(catalogues().file(ten));
    const Clock::time_point start = Clock::now();
    benchmark::DoNotOptimize(bareModules(bare).size());
    const double floor = secondsSince(start);
    sqlite3_close(bare);
    double kept = 0;
    for (auto _ : state) {
        const Clock::time_point ours = Clock::now();
        sizing.forgetModuleListIfChanged();
        benchmark::DoNotOptimize(sizing.moduleMakers().size());
        kept += secondsSince(ours);
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["floor_ms"] = 1000 * floor;
    juv::bench::millisecondsPerRun(state, "kept_ms", kept);
    state.counters["ratio"] = kept / runs / floor;
}
BENCHMARK_CAPTURE(BM_ModuleListKept, seed, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ModuleListKept, tenfold, true)->Unit(benchmark::kMicrosecond);

// The whole opening of the module dialog as it asks the assistant: the check of the kept
// list (`kept`) or a fresh read, the makers, and the search without a filter for a model
// with a data sheet.
void BM_ModuleDialogOpen(benchmark::State& state, bool ten, bool keep) {
    if (!ready(state)) return;
    Design d(catalogues().file(ten));
    d.chooseSite();
    juv::SizingAssistant& sizing = d.workflow.sizing();
    sizing.useInverter("JUV-R4KTL");
    std::size_t found = 0;
    for (auto _ : state) {
        if (keep) {
            sizing.forgetModuleListIfChanged();
        } else {
            sizing.forgetModuleList();
        }
        benchmark::DoNotOptimize(sizing.moduleMakers().size());
        found = sizing.findModules({}).size();
    }
    state.counters["fit"] = static_cast<double>(found);
}
BENCHMARK_CAPTURE(BM_ModuleDialogOpen, seed_read, false, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ModuleDialogOpen, seed_kept, false, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ModuleDialogOpen, tenfold_read, true, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ModuleDialogOpen, tenfold_kept, true, true)->Unit(benchmark::kMillisecond);

// The window's start-up over a catalogue opened afresh (the country list, the makers of
// the three strings, the first inverter model), over the seed and over the tenfold copy in
// turn, with the floor of its two lists.
void BM_StartUpTenfoldToSeed(benchmark::State& state) {
    if (!ready(state)) return;
    double seed = 0;
    double tenfold = 0;
    double floor = 0;
    for (auto _ : state) {
        for (const bool ten : {false, true}) {
            const Clock::time_point start = Clock::now();
            Design d(catalogues().file(ten));
            benchmark::DoNotOptimize(d.workflow.page().control("ComboBox1").items.size());
            (ten ? tenfold : seed) += secondsSince(start);
        }
        const Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(bareStartUpLists(catalogues().seed));
        floor += secondsSince(start);
    }
    juv::bench::millisecondsPerRun(state, "seed_ms", seed);
    juv::bench::millisecondsPerRun(state, "tenfold_ms", tenfold);
    juv::bench::millisecondsPerRun(state, "lists_floor_ms", floor);
    state.counters["ratio"] = tenfold / seed;
}
BENCHMARK(BM_StartUpTenfoldToSeed)->Unit(benchmark::kMillisecond)->MinTime(3);

// "Which inverters fit?": every model of the list read and judged, beside the floor reading
// the same rows with one statement prepared once.
void BM_InverterTableToFloor(benchmark::State& state) {
    if (!ready(state)) return;
    Design d(catalogues().seed);
    d.chooseSite();
    juv::PageModel& p = d.workflow.page();
    const juv::StringControls& a = juv::DesignWorkflow::stringControls()[juv::StrA];
    p.userChoose(a.makerList, 0);
    p.userChoose(a.typeList, 0);
    p.userType(a.perStringInput, "12");
    p.userType(a.stringsInput, "2");
    std::string columns;
    for (const juv::schema::Column* column : juv::inverterReadColumns())
        columns += (columns.empty() ? "" : ", ") + std::string(column->name);
    const std::string select =
        "SELECT " + columns + " FROM inverter_info WHERE inverter_type = ? ORDER BY rowid LIMIT 1";
    sqlite3* bare = openBare(catalogues().seed);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(bare, select.c_str(), -1, &statement, nullptr);
    const int count = sqlite3_column_count(statement);
    double floor = 0;
    double table = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        std::vector<std::vector<std::string>> rows;
        for (const std::string& model : juv::DesignWorkflow::inverterModels()) {
            sqlite3_bind_text(statement, 1, model.c_str(), int(model.size()), SQLITE_STATIC);
            if (sqlite3_step(statement) == SQLITE_ROW) {
                std::vector<std::string>& row = rows.emplace_back();
                for (int i = 0; i < count; ++i) row.push_back(text(statement, i));
            }
            sqlite3_reset(statement);
        }
        benchmark::DoNotOptimize(rows.data());
        floor += secondsSince(start);
        const Clock::time_point ours = Clock::now();
        benchmark::DoNotOptimize(d.workflow.sizing().inverterTable().data());
        table += secondsSince(ours);
    }
    sqlite3_finalize(statement);
    sqlite3_close(bare);
    juv::bench::millisecondsPerRun(state, "floor_ms", floor);
    juv::bench::millisecondsPerRun(state, "table_ms", table);
    state.counters["ratio"] = table / floor;
}
BENCHMARK(BM_InverterTableToFloor)->Unit(benchmark::kMillisecond);

}  // namespace
