// What the benchmarks over the seed catalogue share: the catalogue or a copy of it to change,
// the skip where it is not built, and times summed over the runs given per run.
#pragma once

#include <benchmark/benchmark.h>

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <string>

namespace juv::bench {

// The seed catalogue as the build makes it (target seed_catalogue).
inline QString seedCatalogue() { return QStringLiteral(JUV_SEED_CATALOGUE); }

// A copy of the seed catalogue as `name` in `folder`, for a benchmark to change; empty where
// there is no seed catalogue or the copy failed.
inline QString copyOfSeed(const QTemporaryDir& folder, const QString& name) {
    const QString copy = folder.filePath(name);
    return QFile::exists(seedCatalogue()) && QFile::copy(seedCatalogue(), copy) ? copy : QString();
}

// Whether the benchmark can run over its catalogues; where it cannot, it is skipped, saying
// why.
inline bool seedReady(benchmark::State& state, bool ready) {
    if (!ready) state.SkipWithError("the seed catalogue is not built (target seed_catalogue)");
    return ready;
}

// The counter `name`: `seconds` summed over the runs, in milliseconds a run.
inline void millisecondsPerRun(benchmark::State& state, const std::string& name, double seconds) {
    state.counters[name] = 1000 * seconds / static_cast<double>(state.iterations());
}

}  // namespace juv::bench
