#!/usr/bin/env bash
# Builds the libFuzzer targets and runs each for a bounded time; any crash, leak, sanitizer report or broken
# invariant fails the run. FUZZ_SECONDS sets the time per target (default 60).
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${FUZZ_SECONDS:-60}

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

run_target() {
    local check=$1 dict=$2
    shift 2
    local corpus=build/fuzz/corpus/$check artifacts=artifacts/fuzz/$check
    mkdir -p "$corpus" "$artifacts" "fuzz/regressions/$check"
    echo "-- fuzz_$check for ${seconds}s"
    if ! build/fuzz/fuzz/fuzz_"$check" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 -max_len=65536 \
        -print_final_stats=1 -dict="fuzz/dictionaries/$dict" -artifact_prefix="$artifacts/" \
        "$corpus" "fuzz/regressions/$check" "$@" 2>"$artifacts/log.txt"; then
        tail -n 60 "$artifacts/log.txt"
        echo "fuzz_$check found a failure; its input is in $artifacts (add it to fuzz/regressions/$check)"
        return 1
    fi
    grep -E "stat::number_of_executed_units|Done [0-9]+ runs" "$artifacts/log.txt" | tail -n 2 || true
}

run_target TextToBinary text.dict fuzz/seeds/text
run_target RoundTrip text.dict fuzz/seeds/text
run_target BinaryToText binary.dict fuzz/seeds/binary
if [ -x build/fuzz/fuzz/fuzz_Restore ]; then
    run_target Restore text.dict fuzz/seeds/text
fi
