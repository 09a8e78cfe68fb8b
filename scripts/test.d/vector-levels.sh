#!/usr/bin/env bash
# Runs the conversion tests of the release and the sanitizer builds once more at each vector level below the widest
# one that this machine runs (the presets' own runs took the widest), so that every form of the block loops chosen at
# run time is tested here: portable, SSE2, AVX2 and AVX-512 as the processor has them. The runs go in parallel.
set -euo pipefail
cd "$(dirname "$0")/../.."
programs="core numbers binary textreader textwriter roundtrip fuzz_regression tools"

# One run: BUILD LEVEL PROGRAM, where PROGRAM "panel_desc_cli" is the command-line cases of ctest.
run_one() {
    local build=$1 level=$2 program=$3 log="build/$1/vector-level.$2.$3.log"
    if [ "$program" = panel_desc_cli ]; then
        PANELDESC_VECTOR_LEVEL=$level ctest --test-dir "build/$build" -R '^panel_desc_cli$' --output-on-failure >"$log" 2>&1
    else
        PANELDESC_VECTOR_LEVEL=$level "build/$build/tests/${program}_tests" --gtest_brief=1 >"$log" 2>&1
    fi || { echo "-- failed: $build $level $program"; tail -n 60 "$log"; return 1; }
    echo "-- $build $level $program"
}
export -f run_one

for build in release debug; do
    levels=$("build/$build/tests/print_vector_levels")
    widest=$(tail -n 1 <<<"$levels")
    for level in $levels; do
        [ "$level" = "$widest" ] && continue
        for program in $programs panel_desc_cli; do echo "$build $level $program"; done
    done
done | xargs -P "$(nproc)" -L 1 bash -c 'run_one "$@"' _
