// The sizing assistant over the seed catalogue as it ships (about 17,000 modules, every
// inverter model): the table of models and the module search, as the dialogs ask them.
#include <benchmark/benchmark.h>

#include <QFile>

#include "catalogue/sql_catalogue.h"
#include "tools/scenario/scenario.h"
#include "workflow/design_workflow.h"
#include "workflow/sizing_assistant.h"

namespace {

struct SeedDesign {
    SeedDesign()
        : catalogue(QStringLiteral(JUV_SEED_CATALOGUE)), workflow(catalogue, texts, messages, app) {
        workflow.createMainWindow();
        juv::PageModel& p = workflow.page();
        p.userChoose("ComboBox1", 0);
        p.userChoose("ComboBox2", 0);
    }
    // Chooses the model by name through the inverter list.
    void useInverter(const std::string& model) { workflow.sizing().useInverter(model); }
    // String A of the first module type of the first maker, `strings` x `perString`.
    void useStringA(int strings, int perString) {
        juv::PageModel& p = workflow.page();
        const juv::StringControls& a = juv::DesignWorkflow::stringControls()[juv::StrA];
        p.userChoose(a.makerList, 0);
        p.userChoose(a.typeList, 0);
        p.userType(a.perStringInput, std::to_string(perString));
        p.userType(a.stringsInput, std::to_string(strings));
    }

    juv::SqlCatalogue catalogue;
    juv::DesignedTexts texts;
    juv::RecordedMessages messages;
    juv::ApplicationState app;
    juv::DesignWorkflow workflow;
};

bool seedBuilt(benchmark::State& state) {
    if (QFile::exists(QStringLiteral(JUV_SEED_CATALOGUE))) return true;
    state.SkipWithError("the seed catalogue is not built (target seed_catalogue)");
    return false;
}

// "Which inverters fit?": every model of the list read and judged for string A as it
// stands, with A's fitting range for each.
void BM_InverterTable(benchmark::State& state) {
    if (!seedBuilt(state)) return;
    SeedDesign d;
    d.useStringA(2, 12);
    std::size_t rows = 0;
    for (auto _ : state) {
        const auto table = d.workflow.sizing().inverterTable();
        rows = table.size();
        benchmark::DoNotOptimize(table.data());
    }
    state.counters["models"] = static_cast<double>(rows);
}
BENCHMARK(BM_InverterTable)->Unit(benchmark::kMillisecond);

// "Which modules fit this inverter?" without a filter: every module of the catalogue (the
// list is read once, as the dialog keeps it) judged as string A alone.
void BM_ModuleSearch(benchmark::State& state, const char* model) {
    if (!seedBuilt(state)) return;
    SeedDesign d;
    d.useInverter(model);
    juv::SizingAssistant& sizing = d.workflow.sizing();
    const std::size_t modules = sizing.moduleList().size();
    std::size_t found = 0;
    for (auto _ : state) {
        const auto matches = sizing.searchModules({});
        found = matches.size();
        benchmark::DoNotOptimize(matches.data());
    }
    state.counters["modules"] = static_cast<double>(modules);
    state.counters["fit"] = static_cast<double>(found);
}
BENCHMARK_CAPTURE(BM_ModuleSearch, R500KTL, "JUV-R500KTL")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ModuleSearch, R1K5, "JUV-R1K5")->Unit(benchmark::kMillisecond);

// The same with a maker filter and a power range, as a designer narrows the list.
void BM_ModuleSearchFiltered(benchmark::State& state) {
    if (!seedBuilt(state)) return;
    SeedDesign d;
    d.useInverter("JUV-R500KTL");
    juv::SizingAssistant& sizing = d.workflow.sizing();
    juv::TModuleFilter filter;
    filter.maker = sizing.moduleList().front().product_name;
    filter.minPower = 250;
    filter.maxPower = 400;
    for (auto _ : state) benchmark::DoNotOptimize(sizing.searchModules(filter).data());
}
BENCHMARK(BM_ModuleSearchFiltered)->Unit(benchmark::kMillisecond);

}  // namespace
