#!/usr/bin/env bash
# Builds the conversion benchmarks (release preset) and runs each of them once, briefly, to show that they run.
# Nothing here judges a time.
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --preset release -DPANEL_BUILD_BENCH=ON >/dev/null
cmake --build --preset release -j8 --target conversion_bench panel-text-stream >/dev/null
log=build/release/bench/smoke.log
build/release/bench/conversion_bench --benchmark_min_time=0.01 --benchmark_filter='^(write|read|floor|panel)/' \
    >"$log" 2>&1 || { cat "$log"; exit 1; }
! grep -q 'ERROR OCCURRED' "$log" || { cat "$log"; exit 1; }
grep -q '^read/rapidjson-sax/flat' "$log" || { cat "$log"; echo "the benchmarks did not run"; exit 1; }
echo "-- $(grep -cE '^(write|read|floor|panel)/' "$log") benchmarks ran"
