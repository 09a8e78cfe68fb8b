#!/usr/bin/env bash
# Builds the conversion benchmarks (release preset) and runs each of them once, briefly, to show that they run.
# Nothing here judges a time.
set -euo pipefail
cd "$(dirname "$0")/../.."
jobs=${JOBS:-8}
cmake --preset release -DPANEL_BUILD_BENCH=ON >/dev/null
cmake --build --preset release -j"$jobs" --target conversion_bench panel-text-stream >/dev/null
log=build/release/bench/smoke.log
build/release/bench/conversion_bench --benchmark_min_time=0.01 --benchmark_filter='^(write|read|floor|panel)/' \
    >"$log" 2>&1 || { cat "$log"; exit 1; }
! grep -q 'ERROR OCCURRED' "$log" || { cat "$log"; exit 1; }
# A row of every kind, rich's twins and the reader's refill floor among them (their set-up checks that each twin
# holds rich's content).
for row in read/rapidjson-sax/flat read/rapidjson-dom-exact/flat read/simdjson-dom/rich-u read/ours/rich-raw \
    write/ours/rich floor/window4095-refill/rich panel/ours/restore; do
    grep -q "^$row " "$log" || { cat "$log"; echo "the benchmark $row did not run"; exit 1; }
done
echo "-- $(grep -cE '^(write|read|floor|panel)/' "$log") benchmarks ran"
