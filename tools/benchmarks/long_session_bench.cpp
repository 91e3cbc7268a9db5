// Memory over a long design session: ten thousand steps of design, change and New
// Design (tests/workflow/long_session.h). The time is that of the whole session; the
// counters are what to look at: peak resident memory of the first and of the last
// thousand steps, and the heap in use after each, in MB. A session that keeps
// something per step shows the last above the first.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <fstream>
#include <string>

#include "tests/workflow/harness.h"
#include "tests/workflow/long_session.h"

namespace {

// The peak resident memory since the last reset, in MB, and a new start for it.
double peakResidentMb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    double kb = 0;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) kb = std::stod(line.substr(6));
    std::ofstream("/proc/self/clear_refs") << "5";  // resets VmHWM to the current size
    return kb / 1024;
}

double heapInUseMb() { return static_cast<double>(mallinfo2().uordblks) / (1024 * 1024); }

void BM_LongSessionMemory(benchmark::State& state) {
    const juv::Json session = juv::testing::longSession(10000);
    const auto& steps = session["steps"];
    const int checkpoint = 1000;
    double firstPeak = 0, lastPeak = 0, firstHeap = 0, lastHeap = 0, wholePeak = 0;
    for (auto _ : state) {
        juv::testing::Harness h;
        peakResidentMb();
        for (size_t i = 0; i < steps.size(); ++i) {
            h.step(steps[i]);
            const bool lastStep = i + 1 == steps.size();
            if ((i + 1) % checkpoint != 0 && !lastStep) continue;
            // What the test doubles record (calls asked of the catalogue, message boxes)
            // grows by design; the workflow's own memory is what is measured.
            h.catalogue.calls.clear();
            h.catalogue.calls.shrink_to_fit();
            h.messages.entries.clear();
            h.messages.entries.shrink_to_fit();
            const double peak = peakResidentMb();
            wholePeak = std::max(wholePeak, peak);
            if (i + 1 == checkpoint) {
                firstPeak = peak;
                firstHeap = heapInUseMb();
            }
            if (lastStep) {
                lastPeak = peak;
                lastHeap = heapInUseMb();
            }
        }
    }
    state.counters["steps"] = static_cast<double>(steps.size());
    state.counters["peak_rss_MB"] = wholePeak;
    state.counters["peak_rss_first_1000_MB"] = firstPeak;
    state.counters["peak_rss_last_1000_MB"] = lastPeak;
    state.counters["heap_after_1000_MB"] = firstHeap;
    state.counters["heap_at_end_MB"] = lastHeap;
}
BENCHMARK(BM_LongSessionMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
