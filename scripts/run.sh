#!/usr/bin/env bash
# Installs what building and running need, builds the window program and panel-desc (release configuration) and
# starts the window; without a window program it shows panel-desc's help.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --run
cmake --preset release >/dev/null
targets=(panel-desc)
grep -q '^PANEL_BUILD_WINDOW:BOOL=ON' build/release/CMakeCache.txt && targets+=(panel)
cmake --build --preset release --target "${targets[@]}"
if [ -x build/release/window/Panel ]; then
    exec build/release/window/Panel "$@"
fi
exec build/release/tools/panel-desc --help
