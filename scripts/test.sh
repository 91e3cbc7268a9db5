#!/usr/bin/env bash
# Sets up the machine, builds from scratch and runs every test: once in a normal
# build, then the Debian package built, installed, used by a normal user and removed,
# once more under AddressSanitizer (with leak checks) and UndefinedBehaviorSanitizer,
# then every fuzz target for FUZZ_SECONDS (default 60) each; the catalogue tests and a replay
# also run on a throw-away PostgreSQL server. Prints how long each stage took.
set -euo pipefail
cd "$(dirname "$0")/.."

export QT_QPA_PLATFORM=offscreen
export FUZZ_SECONDS="${FUZZ_SECONDS:-60}"
rm -rf build build-asan build-fuzz

timings=()
# stage NAME COMMAND...: runs the command and notes its time; the times are printed at the
# end, also when a stage fails.
stage() {
  local name=$1 start
  shift
  start=$(date +%s)
  echo "=== $name"
  "$@"
  timings+=("$(printf '%-16s %6d s' "$name" $(($(date +%s) - start)))")
}
# A throw-away PostgreSQL server for the shared catalogue, stopped however this ends.
source scripts/postgres-cluster.sh
trap 'postgres_cluster_stop; echo "=== stage times"; printf "%s\n" "${timings[@]}"' EXIT

stage "setup/build" scripts/setup.sh
stage "tests" ctest --test-dir build --output-on-failure -j2
stage "package" scripts/package-test.sh

# Shared catalogue: the catalogue tests on PostgreSQL (they skip without a server), and a
# replay over a copy of the seed on the server that must give what the SQLite file gives.
shared_catalogue() {
  postgres_cluster_start
  ctest --test-dir build --output-on-failure -j2 -R 'PostgreSQL|CatalogueServer|ToolServer'
  build/bin/juv-catalogue create "$JUV_TEST_POSTGRES_URL"
  build/bin/juv-catalogue copy build/bin/catalogue.sqlite "$JUV_TEST_POSTGRES_URL"
  local scenario=tests/catalogue/shared_catalogue_scenario.json
  build/bin/juv-replay --catalogue build/bin/catalogue.sqlite "$scenario" >"$PG_TEST_DIR/sqlite.json"
  build/bin/juv-replay --catalogue "$JUV_TEST_POSTGRES_URL" "$scenario" >"$PG_TEST_DIR/postgres.json"
  diff "$PG_TEST_DIR/sqlite.json" "$PG_TEST_DIR/postgres.json"
  postgres_cluster_stop
  unset JUV_TEST_POSTGRES_URL
}
stage "postgresql" shared_catalogue

# The build tools (seed catalogue, user guides) run sanitized too.
# Full stacks, so that the suppressions can see which library a leak comes from.
asan() {
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:fast_unwind_on_malloc=0 \
    LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 "$@"
}
stage "asan build" asan env BUILD_DIR=build-asan BUILD_TYPE=Debug \
  scripts/setup.sh -DJUV_SANITIZE=ON -DJUV_BUILD_BENCHMARKS=OFF
stage "asan tests" asan ctest --test-dir build-asan --output-on-failure -j2

stage "fuzzing" scripts/fuzz.sh
