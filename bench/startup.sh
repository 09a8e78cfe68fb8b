#!/usr/bin/env bash
# Time from start to the first painted window: the program against a bare Qt window of the same size, taking
# turns in one run on a private virtual display with a window manager.
# Usage: bench/startup.sh [RUNS]   (builds the release configuration first)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-15}
cmake --preset release >/dev/null
cmake --build --preset release -j8 --target panel bench_bare_window bench_first_paint >/dev/null
source scripts/lib/xdesktop.sh
xdesktop_start 1024 768 96
work=$(mktemp -d)
trap 'rm -rf "$work"; xdesktop_cleanup' EXIT
cd "$work"
"$OLDPWD/build/release/bench/bench_first_paint" "$runs" "$OLDPWD/build/release/window/Panel" \
    "$OLDPWD/build/release/bench/bench_bare_window"
