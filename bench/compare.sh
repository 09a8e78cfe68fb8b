#!/usr/bin/env bash
# Runs the conversion benchmarks with repetitions (aggregates only, JSON out) and prints a table of the medians
# and of the ratios of ours to each peer measured in the same run. Extra arguments go to the benchmark program,
# e.g. bench/compare.sh --benchmark_filter=flat. The repetitions of all benchmarks are run in a random order, so
# that a change of the machine's load during the run falls on ours and the peers alike.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-8}
repetitions=${REPETITIONS:-11}
cmake --preset release >/dev/null
cmake --build --preset release -j"$jobs" --target conversion_bench >/dev/null
out=build/release/bench/compare.json
log=build/release/bench/compare.log
build/release/bench/conversion_bench --benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true \
    --benchmark_enable_random_interleaving=true \
    --benchmark_out="$out" --benchmark_out_format=json "$@" >"$log" 2>&1 || { cat "$log"; exit 1; }
python3 bench/compare_table.py "$out"
