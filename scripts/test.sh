#!/usr/bin/env bash
# Installs what is missing, builds the release, the sanitizer and the portable (no SSE2) configurations and runs every
# test in each.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --test
jobs=$(nproc)

for preset in release debug portable; do
    echo "== $preset: build"
    # Asked for explicitly: a build folder first configured by scripts/run.sh has them off.
    cmake --preset "$preset" -DBUILD_TESTING=ON >/dev/null
    cmake --build --preset "$preset" -j "$jobs"
    echo "== $preset: tests"
    ctest --preset "$preset" -j "$jobs"
done

for extra in scripts/test.d/*.sh; do
    [ -e "$extra" ] || continue
    echo "== $(basename "$extra" .sh)"
    bash "$extra"
done
echo "== all tests passed"
