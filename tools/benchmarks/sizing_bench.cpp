// The sizing assistant over the seed catalogue as it ships (about 17,000 modules, every
// inverter model): the table of models, the module search and the layouts, as the dialogs
// ask them, and a bare floor of the same formulas to hold them against.
#include <benchmark/benchmark.h>

#include <QFile>
#include <algorithm>
#include <array>
#include <cmath>

#include "catalogue/sql_catalogue.h"
#include "tools/benchmarks/seed_catalogue.h"
#include "tools/scenario/scenario.h"
#include "workflow/design_workflow.h"
#include "workflow/sizing_assistant.h"

namespace {

struct SeedDesign {
    SeedDesign()
        : catalogue(juv::bench::seedCatalogue()), workflow(catalogue, texts, messages, app) {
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
    return juv::bench::seedReady(state, QFile::exists(juv::bench::seedCatalogue()));
}

// A benchmark over an inverter model, for a small model and for a large one.
#define BENCHMARK_SMALL_AND_LARGE(function, unit)                           \
    BENCHMARK_CAPTURE(function, R4KTL, "JUV-R4KTL")->Unit(benchmark::unit); \
    BENCHMARK_CAPTURE(function, R500KTL, "JUV-R500KTL")->Unit(benchmark::unit)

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

// "Which modules fit this inverter?" as the user waits for it: the list dropped and read
// again, the makers listed, and every module searched for its best layout, rows as texts.
void BM_ModuleDialogOpen(benchmark::State& state, const char* model) {
    if (!seedBuilt(state)) return;
    SeedDesign d;
    d.useInverter(model);
    juv::SizingAssistant& sizing = d.workflow.sizing();
    std::size_t found = 0;
    for (auto _ : state) {
        sizing.forgetModuleList();
        benchmark::DoNotOptimize(sizing.moduleMakers().data());
        found = sizing.findModules({}).size();
    }
    state.counters["fit"] = static_cast<double>(found);
}
BENCHMARK_SMALL_AND_LARGE(BM_ModuleDialogOpen, kMillisecond);

// The searches alone over the list as the dialog keeps it: each module as string A alone
// (the alone search), and each module's best layout over the whole array (the layout
// search), then the rows as the dialog shows them.
struct SearchSetUp {
    explicit SearchSetUp(const char* model) {
        design.useInverter(model);
        modules = design.workflow.sizing().moduleList();
        limits = design.workflow.design().Limits;
    }
    SeedDesign design;
    std::vector<juv::TModuleData> modules;
    juv::TInverterLimits limits;
};

void BM_SearchAlone(benchmark::State& state, const char* model) {
    if (!seedBuilt(state)) return;
    SearchSetUp s(model);
    std::size_t found = 0;
    for (auto _ : state) {
        const auto matches = juv::searchModulesAlone(s.modules, s.limits, {});
        found = matches.size();
        benchmark::DoNotOptimize(matches.data());
    }
    state.counters["modules"] = static_cast<double>(s.modules.size());
    state.counters["fit"] = static_cast<double>(found);
}
BENCHMARK_SMALL_AND_LARGE(BM_SearchAlone, kMillisecond);

void BM_LayoutSearch(benchmark::State& state, const char* model) {
    if (!seedBuilt(state)) return;
    SearchSetUp s(model);
    std::size_t found = 0;
    for (auto _ : state) {
        const auto matches = juv::searchModules(s.modules, s.limits, {}, 1.10);
        found = matches.size();
        benchmark::DoNotOptimize(matches.data());
    }
    state.counters["fit"] = static_cast<double>(found);
}
BENCHMARK_SMALL_AND_LARGE(BM_LayoutSearch, kMillisecond);

// The layouts of one module for the proposal dialog: the ten best over the whole array.
void BM_Layouts(benchmark::State& state, const char* model) {
    if (!seedBuilt(state)) return;
    SearchSetUp s(model);
    const juv::TModuleData* module = nullptr;
    for (const juv::TModuleData& m : s.modules)
        if (m.strings_type == "CS3U-350P") module = &m;
    if (module == nullptr) return state.SkipWithError("no CS3U-350P in the catalogue");
    for (auto _ : state) benchmark::DoNotOptimize(juv::layouts(*module, s.limits, 1.10).data());
}
BENCHMARK_SMALL_AND_LARGE(BM_Layouts, kMicrosecond);

// ---- the floor: the same formulas as bare loops ----------------------------------------
// No check table, no comparison lists, no strings: the voltages, the currents and the ratio
// written out once, the counts tried by brute force within the same bounds. What the
// searches above cost beyond this is the price of asking the checks themselves.

// The modules per string whose voltages pass at the fixed and the design temperatures.
int floorPerString(const juv::TModuleData& m, const juv::TInverterLimits& l,
                   const juv::TCheckTemperatures& t, std::array<int, 100>& ns) {
    int count = 0;
    for (int n = 1; n <= 100; ++n) {
        const double k25 = n * m.kailu_V, mpp25 = n * m.MPP_V, kx = std::fabs(m.kailu_kx) / 100;
        const double mx = m.mpp_mx / 1000 * n;
        const bool green = k25 <= l.MaxDCVoltage && k25 + kx * k25 * 35 <= l.MaxDCVoltage &&
                           k25 + kx * k25 * (25 - t.coldest) <= l.MaxDCVoltage &&
                           mx * 45 + mpp25 >= l.MinMPPVoltage &&
                           mx * 25 + mpp25 >= l.MinMPPVoltage &&
                           mpp25 - mx * 10 >= l.MinMPPVoltage &&
                           mx * (t.hottest - 25) + mpp25 >= l.MinMPPVoltage &&
                           !(l.MaxMPPVoltage && mx * (t.coldest - 25) + mpp25 > *l.MaxMPPVoltage);
        if (green) ns[static_cast<std::size_t>(count++)] = n;
    }
    return count;
}

void BM_FloorAlone(benchmark::State& state, const char* model) {
    if (!seedBuilt(state)) return;
    SearchSetUp s(model);
    const juv::TCheckTemperatures t = s.design.workflow.designTemperatures();
    std::size_t found = 0;
    for (auto _ : state) {
        found = 0;
        for (const juv::TModuleData& m : s.modules) {
            if (!(m.power > 0)) continue;
            std::array<int, 100> ns{};
            const int count = floorPerString(m, s.limits, t, ns);
            double best = 1e300;
            for (int i = 0; i < count; ++i)
                for (int p = 1; p <= 100 && !(p * m.duanlu_i > s.limits.MaxDCCurrent); ++p) {
                    const double ratio = s.limits.MaxPVPower * 100 / (p * ns[i] * m.power);
                    if (ratio >= 80 && ratio <= 110) best = std::min(best, std::fabs(ratio - 100));
                }
            if (best < 1e300) ++found;
        }
        benchmark::DoNotOptimize(found);
    }
    state.counters["fit"] = static_cast<double>(found);
}
BENCHMARK_SMALL_AND_LARGE(BM_FloorAlone, kMillisecond);

// The best layout of each module: the totals walked out from the target, each tried as one
// string, then two strings (on two inputs where the model has them). A floor: the third
// string and the checks of the found layout are left out.
void BM_FloorLayouts(benchmark::State& state, const char* model) {
    if (!seedBuilt(state)) return;
    SearchSetUp s(model);
    const juv::TInverterLimits& l = s.limits;
    const juv::TCheckTemperatures t = s.design.workflow.designTemperatures();
    std::size_t found = 0;
    for (auto _ : state) {
        found = 0;
        for (const juv::TModuleData& m : s.modules) {
            if (!(m.power > 0) || !(l.RatedACPower > 0)) continue;
            std::array<int, 100> ns{};
            const int count = floorPerString(m, l, t, ns);
            int pMax = 0;
            while (pMax < 100 && !((pMax + 1) * m.duanlu_i > l.MaxDCCurrent)) ++pMax;
            if (count == 0 || pMax == 0) continue;
            const auto single = [&](int total, int cap) {
                for (int i = 0; i < count; ++i)
                    if (total % ns[i] == 0 && total / ns[i] <= cap) return true;
                return false;
            };
            const int nHigh = ns[static_cast<std::size_t>(count - 1)];
            const auto fits = [&](int total) {
                if (single(total, pMax)) return true;
                for (int i = 0; i < count; ++i)
                    for (int p = 1; p <= pMax && p * ns[i] < total; ++p) {
                        const int cap = l.Inputs == 2 ? pMax : pMax - p;
                        const int rest = total - p * ns[i];
                        if (rest > cap * nHigh) continue;
                        if (single(rest, cap)) return true;
                    }
                return false;
            };
            // The totals in the band, walked out from the one nearest the target.
            const double perModule = m.power / l.RatedACPower;
            const int reach = (l.Inputs == 2 ? 2 : 1) * pMax * nHigh;
            const int lo = std::max(
                ns[0], static_cast<int>(std::ceil(l.MaxPVPower * 100 / (110 * m.power) - 1e-9)));
            const int hi = std::min(
                reach, static_cast<int>(std::floor(l.MaxPVPower * 100 / (80 * m.power) + 1e-9)));
            if (lo > hi) continue;
            const int nearest = std::clamp(static_cast<int>(std::lround(1.10 / perModule)), lo, hi);
            bool any = false;
            for (int left = nearest - 1, right = nearest; !any && (left >= lo || right <= hi);) {
                const bool takeLeft =
                    right > hi || (left >= lo && std::fabs(left * perModule - 1.10) <=
                                                     std::fabs(right * perModule - 1.10));
                any = fits(takeLeft ? left-- : right++);
            }
            if (any) ++found;
        }
        benchmark::DoNotOptimize(found);
    }
    state.counters["fit"] = static_cast<double>(found);
}
BENCHMARK_SMALL_AND_LARGE(BM_FloorLayouts, kMillisecond);

// The search with a maker filter and a power range, as a designer narrows the list.
void BM_ModuleSearchFiltered(benchmark::State& state) {
    if (!seedBuilt(state)) return;
    SeedDesign d;
    d.useInverter("JUV-R500KTL");
    juv::SizingAssistant& sizing = d.workflow.sizing();
    juv::TModuleFilter filter;
    filter.maker = sizing.moduleList().front().product_name;
    filter.minPower = 250;
    filter.maxPower = 400;
    for (auto _ : state) benchmark::DoNotOptimize(sizing.findModules(filter).data());
}
BENCHMARK(BM_ModuleSearchFiltered)->Unit(benchmark::kMillisecond);

}  // namespace
