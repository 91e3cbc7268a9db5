#!/usr/bin/env bash
# Builds the fuzz targets into build-fuzz/ (clang, libFuzzer, ASan, UBSan) and runs each
# for FUZZ_SECONDS (default 60), two at a time. Fails when any target finds a crash, a
# leak, undefined behaviour or a timeout; the input is left in build-fuzz/findings/.
# Usage: scripts/fuzz.sh [target ...]   (default: every target of tests/fuzz)
set -euo pipefail
cd "$(dirname "$0")/.."

FUZZ_SECONDS="${FUZZ_SECONDS:-60}"
BUILD_DIR="${FUZZ_BUILD_DIR:-build-fuzz}"

CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -DJUV_FUZZ=ON -DJUV_BUILD_TESTS=OFF \
  -DJUV_BUILD_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)" --target juv_fuzz_targets

targets=("$@")
((${#targets[@]})) || mapfile -t targets <"$BUILD_DIR/fuzz/fuzz_targets.txt"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p "$BUILD_DIR/findings" "$BUILD_DIR/logs"

run() {
  local target=$1 work="$BUILD_DIR/corpus/$1"
  mkdir -p "$work"
  # New inputs go to the work corpus; the committed seeds are only read.
  "$BUILD_DIR/fuzz/$target" -max_total_time="$FUZZ_SECONDS" -timeout=20 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$BUILD_DIR/findings/$target-" \
    "$work" "tests/fuzz/corpus/$target" >"$BUILD_DIR/logs/$target.log" 2>&1
}

declare -A pids
for target in "${targets[@]}"; do
  while (($(jobs -rp | wc -l) >= $(nproc))); do wait -n || true; done
  run "$target" &
  pids[$target]=$!
done

failed=0
for target in "${targets[@]}"; do
  status=0
  wait "${pids[$target]}" || status=$?
  log="$BUILD_DIR/logs/$target.log"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  if ((status == 0)); then
    printf '%-22s ok      %10s runs  %8s exec/s\n' "$target" "${runs:-?}" "${speed:-?}"
  else
    printf '%-22s FINDING (status %d), see %s\n' "$target" "$status" "$log"
    grep -E 'ERROR|SUMMARY|runtime error|Test unit written' "$log" | head -5 | sed 's/^/    /'
    failed=1
  fi
done
exit "$failed"
