// The sky model on a city choice: the optimal tilt search (91 tilts x 12 mean days x 48
// half hours) must stay well within a frame.
#include <benchmark/benchmark.h>

#include "engine/sky_model.h"

namespace {

// Berlin of the seed catalogue: 52.5244 deg N, 74 m.
juv::TSiteClimate berlin() {
    juv::TSiteClimate site;
    site.height = 74;
    site.latitude = 52.5244;
    site.monthly = {24.5, 41.4, 74.7, 112.5, 147.9, 144.0, 147.9, 129.6, 82.8, 49.9, 25.5, 18.9};
    return site;
}

void BM_SkyOptimalTilt(benchmark::State& state) {
    const juv::TSiteClimate site = berlin();
    for (auto _ : state) benchmark::DoNotOptimize(juv::sky::optimalTilt(site));
}
BENCHMARK(BM_SkyOptimalTilt)->Unit(benchmark::kMicrosecond);

// A tilt or azimuth change in the sky model: the twelve months once.
void BM_SkyTiltChange(benchmark::State& state) {
    juv::TSiteClimate site = berlin();
    site.tilt = 30;
    site.azimuth = -20;
    for (auto _ : state) benchmark::DoNotOptimize(juv::sky::monthSolar(site));
}
BENCHMARK(BM_SkyTiltChange)->Unit(benchmark::kMicrosecond);

}  // namespace
