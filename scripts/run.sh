#!/usr/bin/env bash
# Installs what is missing, builds the release configuration and starts the window program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release
if [ -x build/release/window/Panel ]; then
    exec build/release/window/Panel "$@"
fi
exec build/release/tools/panel-desc --help
