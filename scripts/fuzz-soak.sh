#!/usr/bin/env bash
# Runs all the libFuzzer targets at once for a given time, the machine's cores shared among them, and reports as
# the test command does: each target's runs and CPU time, or its finding. Exits 1 when any target found a failure.
# Usage: scripts/fuzz-soak.sh SECONDS [JOBS-PER-TARGET]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/fuzz.sh
seconds=${1:?usage: scripts/fuzz-soak.sh SECONDS [JOBS-PER-TARGET]}
jobs=${2:-$(( $(nproc) / ${#FUZZ_TARGETS[@]} ))}
[ "$jobs" -ge 1 ] || jobs=1

fuzz_build
declare -A pids=()
for check in "${FUZZ_TARGETS[@]}"; do
    [ -x "build/fuzz/fuzz/fuzz_$check" ] || continue
    mkdir -p "artifacts/fuzz/$check"
    fuzz_run "$check" "$seconds" "$jobs" >"artifacts/fuzz/$check/report.txt" 2>&1 &
    pids[$check]=$!
done
failed=0
for check in "${!pids[@]}"; do
    wait "${pids[$check]}" || failed=1
    cat "artifacts/fuzz/$check/report.txt"
done
exit "$failed"
