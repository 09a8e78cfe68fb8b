# Sourced: builds the libFuzzer targets and runs one of them in fork mode for a bounded time. Any crash, leak,
# sanitizer report, timeout, excess of memory or broken invariant is a finding: its input is left in
# artifacts/fuzz/TARGET and the run fails. Call from the repository's root.

# The targets, each with its dictionary and seeds.
FUZZ_TARGETS=(TextToBinary RoundTrip BinaryToText Restore)
declare -A FUZZ_DICTIONARY=([TextToBinary]=text.dict [RoundTrip]=text.dict [BinaryToText]=binary.dict [Restore]=text.dict)
declare -A FUZZ_SEEDS=([TextToBinary]=text [RoundTrip]=text [BinaryToText]=binary [Restore]=text)

fuzz_build() {
    cmake --preset fuzz >/dev/null
    cmake --build --preset fuzz -j "$(nproc)"
}

# fuzz_run TARGET SECONDS JOBS: runs the target with JOBS worker processes; prints its runs and the CPU time
# that it and its workers took, or, on a finding, the end of its log. Returns 1 on a finding.
fuzz_run() {
    local check=$1 seconds=$2 jobs=$3
    local program=build/fuzz/fuzz/fuzz_$check corpus=build/fuzz/corpus/$check artifacts=artifacts/fuzz/$check
    mkdir -p "$corpus" "$artifacts" "fuzz/regressions/$check"
    # Fork mode ignores timeouts and excess memory unless told otherwise; here they are findings as before.
    if ! /usr/bin/time -f "cpu %U %S" -o "$artifacts/time.txt" \
        "$program" -fork="$jobs" -ignore_crashes=0 -ignore_timeouts=0 -ignore_ooms=0 \
        -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 -max_len=65536 -print_final_stats=1 \
        -dict="fuzz/dictionaries/${FUZZ_DICTIONARY[$check]}" -artifact_prefix="$artifacts/" \
        "$corpus" "fuzz/regressions/$check" "fuzz/seeds/${FUZZ_SEEDS[$check]}" 2>"$artifacts/log.txt"; then
        tail -n 60 "$artifacts/log.txt"
        echo "fuzz_$check found a failure; its input is in $artifacts (add it to fuzz/regressions/$check)"
        return 1
    fi
    local runs cpu
    runs=$(grep -oE '^#[0-9]+' "$artifacts/log.txt" | tail -n 1 | tr -d '#')
    cpu=$(awk '/^cpu/ { printf "%.0f", $2 + $3 }' "$artifacts/time.txt")
    echo "fuzz_$check: ${runs:-0} runs in ${seconds} s with $jobs workers, ${cpu:-?} CPU-seconds, no finding"
}
