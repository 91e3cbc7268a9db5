#include <benchmark/benchmark.h>

#include "engine/site_model.h"

namespace {

// Munich-like site: 48.14 deg N, 519 m, monthly radiation with a strong summer peak.
juv::TSiteClimate munich() {
    juv::TSiteClimate site;
    site.country = "Germany";
    site.city = "Munich";
    site.height = 519;
    site.latitude = 48.14;
    site.monthly = {31.3, 49.6, 84.0, 118.2, 145.5, 149.1, 155.3, 136.1, 97.5, 65.4, 33.8, 24.6};
    return site;
}

// Everything a city choice derives: temperatures, optimal tilt, monthly energy.
void BM_SiteChoice(benchmark::State& state) {
    const juv::TSiteClimate chosen = munich();
    for (auto _ : state) {
        juv::TSiteClimate site = chosen;
        juv::recomputeSite(site);
        benchmark::DoNotOptimize(site.yearEnergy);
    }
}
BENCHMARK(BM_SiteChoice)->Unit(benchmark::kMicrosecond);

// The optimal tilt search alone: 90 tilts x 365 days.
void BM_OptimalTilt(benchmark::State& state) {
    const juv::TSiteClimate site = munich();
    for (auto _ : state) {
        benchmark::DoNotOptimize(juv::maxsun(site));
    }
}
BENCHMARK(BM_OptimalTilt)->Unit(benchmark::kMicrosecond);

// A tilt or azimuth change: monthly energy only.
void BM_TiltChange(benchmark::State& state) {
    juv::TSiteClimate site = munich();
    site.tilt = 30;
    site.azimuth = -20;
    for (auto _ : state) {
        benchmark::DoNotOptimize(juv::month_solar(site));
    }
}
BENCHMARK(BM_TiltChange)->Unit(benchmark::kMicrosecond);

}  // namespace
