#!/usr/bin/env bash
# Runs the conversion tests of the release and the sanitizer builds once more at each vector level below the widest
# one that this machine runs (the presets' own runs took the widest), so that every form of the block loops chosen at
# run time is tested here: portable, SSE2, AVX2 and AVX-512 as the processor has them.
set -euo pipefail
cd "$(dirname "$0")/../.."
for build in release debug; do
    levels=$("build/$build/tests/print_vector_levels")
    widest=$(tail -n 1 <<<"$levels")
    for level in $levels; do
        [ "$level" = "$widest" ] && continue
        for program in core numbers binary textreader textwriter roundtrip fuzz_regression tools; do
            path="build/$build/tests/${program}_tests"
            log="build/$build/${program}_tests.$level.log"
            echo "-- $build $level ${program}_tests"
            PANELDESC_VECTOR_LEVEL=$level "$path" --gtest_brief=1 >"$log" 2>&1 || { tail -n 60 "$log"; exit 1; }
        done
    done
done
