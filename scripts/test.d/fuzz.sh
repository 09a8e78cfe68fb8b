#!/usr/bin/env bash
# Builds the libFuzzer targets and runs each in turn on all the machine's cores for a bounded time; any finding
# fails the run. FUZZ_SECONDS sets the time per target (default 60).
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib/fuzz.sh
seconds=${FUZZ_SECONDS:-60}

fuzz_build
for check in "${FUZZ_TARGETS[@]}"; do
    [ -x "build/fuzz/fuzz/fuzz_$check" ] || continue
    echo "-- fuzz_$check for ${seconds}s"
    fuzz_run "$check" "$seconds" "$(nproc)"
done
