// What one user event costs inside the workflow, catalogue in memory.
#include <benchmark/benchmark.h>

#include "tests/workflow/memory_catalogue.h"
#include "tools/scenario/scenario.h"
#include "workflow/design_workflow.h"

namespace {

juv::Json catalogue() {
    return juv::Json::parse(R"({
      "sites": [
        {"country": "Germany", "city": "Munich", "height": "519", "latitude": "48.14",
         "jan": "35.3", "feb": "52.1", "mar": "93.6", "apr": "127.8", "may": "155.3", "jun": "160.2",
         "jul": "165.5", "aug": "143.0", "sep": "104.7", "oct": "69.4", "nov": "37.8", "dec": "27.0"},
        {"country": "Germany", "city": "Berlin", "height": "34", "latitude": "52.52",
         "jan": "18.6", "feb": "33.6", "mar": "70.4", "apr": "115.5", "may": "153.1", "jun": "157.5",
         "jul": "155.9", "aug": "131.4", "sep": "87.3", "oct": "48.1", "nov": "21.9", "dec": "14.3"}],
      "modules": [
        {"product_name": "Acme", "strings_type": "M300", "power": "300", "MPP_V": "32.5",
         "mpp_i": "9.23", "kailu_V": "40", "duanlu_i": "9.8", "area": "1.7", "kailu_kx": "-0.29",
         "mpp_mx": "-130"}],
      "inverters": [
        {"inverter_type": "JUV-R1K5", "power_DC_MAX": "1.65", "max_v": "450", "MPP_min": "100",
         "input_maxI": "10", "output_ACpower": "1.5", "xiaolv_erding": "0.955",
         "xiaolv_zuida": "0.964"}]})");
}

struct Bench {
    explicit Bench(bool sky = false) : cat(catalogue()), workflow(cat, texts, messages, app) {
        workflow.createMainWindow();
        if (sky) workflow.menuCommand("Sky model");
        auto& p = workflow.page();
        p.userChoose("ComboBox1", 0);
        p.userChoose("ComboBox2", 0);
        for (const auto& s : juv::DesignWorkflow::stringControls()) {
            p.userChoose(s.makerList, 0);
            p.userChoose(s.typeList, 0);
            p.userType(s.stringsInput, "1");
            p.userType(s.perStringInput, "8");
        }
    }
    juv::testing::MemoryCatalogue cat;
    juv::DesignedTexts texts;
    juv::RecordedMessages messages;
    juv::ApplicationState app;
    juv::DesignWorkflow workflow;
};

// Choosing a city: catalogue row, temperatures, optimal tilt (90 x 365 terms),
// monthly energy, the yield of all strings, the gating and every display.
void BM_CityChoice(benchmark::State& state) {
    Bench b;
    auto& p = b.workflow.page();
    int city = 0;
    for (auto _ : state) {
        p.userChoose("ComboBox2", city);
        city ^= 1;
    }
}
BENCHMARK(BM_CityChoice)->Unit(benchmark::kMicrosecond);

// A count change on string A with all three strings in use: check, totals,
// cable runs, energy, yield and gating.
void BM_StringCountCascade(benchmark::State& state) {
    Bench b;
    auto& p = b.workflow.page();
    bool odd = false;
    for (auto _ : state) {
        p.userType("SpinEdit7", odd ? "9" : "10");
        odd = !odd;
    }
}
BENCHMARK(BM_StringCountCascade)->Unit(benchmark::kMicrosecond);

// The same keystroke in the sky model: the yield is the loss chain's, computed again on the
// model's half-hour steps (with each cable run's change as well). A frame is 16 ms.
void BM_StringCountCascadeSky(benchmark::State& state) {
    Bench b(true);
    auto& p = b.workflow.page();
    bool odd = false;
    for (auto _ : state) {
        p.userType("SpinEdit7", odd ? "9" : "10");
        odd = !odd;
    }
    if (!b.workflow.lossChain()) state.SkipWithError("the sky model computed no loss chain");
}
BENCHMARK(BM_StringCountCascadeSky)->Unit(benchmark::kMicrosecond);

}  // namespace
