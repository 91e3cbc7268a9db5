// The loss chain on a keystroke in the sky model: one full evaluation over the twelve mean
// days' half hours, with and without recomputing the plane's steps, must stay well within a
// frame.
#include <benchmark/benchmark.h>

#include "engine/loss_chain.h"
#include "engine/sky_model.h"

namespace {

// Berlin of the seed catalogue: 52.5244 deg N, 74 m.
juv::TSiteClimate berlin() {
    juv::TSiteClimate site;
    site.height = 74;
    site.latitude = 52.5244;
    site.monthly = {24.5, 41.4, 74.7, 112.5, 147.9, 144.0, 147.9, 129.6, 82.8, 49.9, 25.5, 18.9};
    site.tilt = 35;
    return site;
}

// Three strings of 3 kW on a 6 kW inverter, default losses, some cable loss; string i on
// plane i when there are planes enough, else on the site plane.
juv::LossChainInput plant(std::vector<juv::sky::PlaneYear> planes) {
    juv::LossChainInput in;
    in.planes = std::move(planes);
    const auto plane = [&](std::size_t i) { return i < in.planes.size() ? i : 0; };
    in.strings = {{3000, -0.4, plane(0)}, {3000, -0.4, plane(1)}, {3000, -0.35, plane(2)}};
    in.inverter = {6.0, 0.96};
    in.dcCable = 0.01;
    in.acCable = 0.005;
    return in;
}

void BM_LossChain(benchmark::State& state) {
    const juv::TSiteClimate site = berlin();
    const juv::LossChainInput in = plant({juv::sky::planeSteps(site, site.tilt, site.azimuth)});
    for (auto _ : state) benchmark::DoNotOptimize(juv::lossChain(in));
}
BENCHMARK(BM_LossChain)->Unit(benchmark::kMicrosecond);

// A keystroke that changes the plane: the site's sky, the plane's steps, then the chain.
void BM_LossChainWithSteps(benchmark::State& state) {
    const juv::TSiteClimate site = berlin();
    for (auto _ : state) {
        const juv::LossChainInput in = plant({juv::sky::planeSteps(site, site.tilt, site.azimuth)});
        benchmark::DoNotOptimize(juv::lossChain(in));
    }
}
BENCHMARK(BM_LossChainWithSteps)->Unit(benchmark::kMicrosecond);

// An east/west roof: one sky, two planes besides the site plane.
void BM_LossChainThreePlanes(benchmark::State& state) {
    const juv::TSiteClimate site = berlin();
    for (auto _ : state) {
        const juv::sky::YearSky sky = juv::sky::yearSky(site);
        const juv::MonthValues temperatures = juv::sky::monthTemperatures(site);
        const juv::LossChainInput in =
            plant({juv::sky::planeSteps(sky, temperatures, site.tilt, site.azimuth),
                   juv::sky::planeSteps(sky, temperatures, 15, -90),
                   juv::sky::planeSteps(sky, temperatures, 15, 90)});
        benchmark::DoNotOptimize(juv::lossChain(in));
    }
}
BENCHMARK(BM_LossChainThreePlanes)->Unit(benchmark::kMicrosecond);

}  // namespace
