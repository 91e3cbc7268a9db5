#!/usr/bin/env bash
# Sets up the machine, builds from scratch and runs every test: once in a normal
# build, then the Debian package built, installed, used by a normal user and removed,
# once more under AddressSanitizer (with leak checks) and UndefinedBehaviorSanitizer,
# then every fuzz target for FUZZ_SECONDS (default 60) each; the catalogue tests and a replay
# also run on a throw-away PostgreSQL server. Prints how long each stage took.
#
# Everything is built into folders of its own, made anew: build-test/, build-asan/ and
# build-fuzz/. build/ (the program of scripts/run.sh, with the user's settings and
# catalogue in build/bin/) is never touched.
set -euo pipefail
cd "$(dirname "$0")/.."

export QT_QPA_PLATFORM=offscreen
export FUZZ_SECONDS="${FUZZ_SECONDS:-60}"
TEST_BUILD=build-test
ASAN_BUILD=build-asan
FUZZ_BUILD=build-fuzz
rm -rf "$TEST_BUILD" "$ASAN_BUILD" "$FUZZ_BUILD"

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

# The test builds keep line tables only (-g1): enough for the sanitizers' and a debugger's
# stacks, and a fifth less compile time than full debug information.
# The normal build is the one the package is made from (stripped): everything, benchmarks
# included, so that they keep building.
stage "setup/build" env BUILD_DIR="$TEST_BUILD" scripts/setup.sh \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
stage "tests" ctest --test-dir "$TEST_BUILD" --output-on-failure -j2
stage "package" env BUILD_DIR="$TEST_BUILD" scripts/package-test.sh

# Shared catalogue: the catalogue tests on PostgreSQL (they skip without a server), and a
# replay over a copy of the seed on the server that must give what the SQLite file gives.
shared_catalogue() {
  local bin=$TEST_BUILD/bin
  postgres_cluster_start
  ctest --test-dir "$TEST_BUILD" --output-on-failure --no-tests=error -j2 \
    -R 'PostgreSQL|CatalogueServer|ToolServer'
  "$bin/juv-catalogue" create "$JUV_TEST_POSTGRES_URL"
  "$bin/juv-catalogue" copy "$bin/catalogue.sqlite" "$JUV_TEST_POSTGRES_URL"
  local scenario=tests/catalogue/shared_catalogue_scenario.json
  "$bin/juv-replay" --catalogue "$bin/catalogue.sqlite" "$scenario" >"$PG_TEST_DIR/sqlite.json"
  "$bin/juv-replay" --catalogue "$JUV_TEST_POSTGRES_URL" "$scenario" >"$PG_TEST_DIR/postgres.json"
  diff "$PG_TEST_DIR/sqlite.json" "$PG_TEST_DIR/postgres.json"
  postgres_cluster_stop
  unset JUV_TEST_POSTGRES_URL
}
stage "postgresql" shared_catalogue

# The sanitizer build makes only the test programs and the tools they run (juv_tests): no
# program, benchmarks or user guides. The build tools (seed catalogue) run sanitized too.
# Full stacks, so that the suppressions can see which library a leak comes from.
asan() {
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:fast_unwind_on_malloc=0 \
    LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 "$@"
}
# Unoptimised: -O1 made its sources half again as slow to compile.
stage "asan build" asan env BUILD_DIR="$ASAN_BUILD" BUILD_TYPE=Debug BUILD_TARGETS=juv_tests \
  scripts/setup.sh -DJUV_SANITIZE=ON -DJUV_BUILD_BENCHMARKS=OFF -DJUV_USER_GUIDES=OFF \
  -DCMAKE_CXX_FLAGS_DEBUG=-g1
stage "asan tests" asan ctest --test-dir "$ASAN_BUILD" --output-on-failure -j2

stage "fuzzing" env FUZZ_BUILD_DIR="$FUZZ_BUILD" scripts/fuzz.sh
