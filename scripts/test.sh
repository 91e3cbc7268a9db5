#!/usr/bin/env bash
# Sets up the machine, builds from scratch and runs every test: once in a normal
# build, once more under AddressSanitizer (with leak checks) and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

export QT_QPA_PLATFORM=offscreen
rm -rf build build-asan

scripts/setup.sh
ctest --test-dir build --output-on-failure -j2

# The build tools (seed catalogue, user guides) run sanitized too.
# Full stacks, so that the suppressions can see which library a leak comes from.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:fast_unwind_on_malloc=0
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
BUILD_DIR=build-asan BUILD_TYPE=Debug scripts/setup.sh -DJUV_SANITIZE=ON -DJUV_BUILD_BENCHMARKS=OFF
ctest --test-dir build-asan --output-on-failure -j2
