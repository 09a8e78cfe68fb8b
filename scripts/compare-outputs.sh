#!/usr/bin/env bash
# Runs every panel-desc command of two builds over the same inputs and lists each input on which their output,
# error message or exit code differ; exits 1 when any does. It shows that a change kept the behaviour it meant
# to keep, e.g. an old checkout's build against the current one.
# Usage: scripts/compare-outputs.sh OLD-PANEL-DESC NEW-PANEL-DESC [FOLDER...]
# The folders default to the fuzz seeds, regressions and the local fuzz corpora.
set -euo pipefail
cd "$(dirname "$0")/.."
old=$(realpath "${1:?usage: compare-outputs.sh OLD-PANEL-DESC NEW-PANEL-DESC [FOLDER...]}")
new=$(realpath "${2:?usage: compare-outputs.sh OLD-PANEL-DESC NEW-PANEL-DESC [FOLDER...]}")
shift 2
folders=("$@")
[ ${#folders[@]} -gt 0 ] || folders=(fuzz/seeds/* fuzz/regressions/* build/fuzz/corpus/*)

compare_one() {
    local old=$1 new=$2 input=$3 command a b
    for command in text binary check restore; do
        a=$( { "$old" "$command" "$input" 2>&1; echo "exit $?"; } | sha256sum)
        b=$( { "$new" "$command" "$input" 2>&1; echo "exit $?"; } | sha256sum)
        [ "$a" = "$b" ] || echo "$command $input"
    done
}
export -f compare_one

differences=$(find "${folders[@]}" -type f 2>/dev/null | sort |
    xargs -P "$(nproc)" -I{} bash -c 'compare_one "$0" "$1" "$2"' "$old" "$new" {})
count=$(find "${folders[@]}" -type f 2>/dev/null | wc -l)
if [ -n "$differences" ]; then
    echo "$differences"
    echo "$(echo "$differences" | wc -l) of $((4 * count)) runs differ"
    exit 1
fi
echo "all $((4 * count)) runs on $count inputs agree"
