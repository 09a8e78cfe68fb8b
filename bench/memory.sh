#!/usr/bin/env bash
# Peak resident memory of `panel-desc check` and `panel-desc binary` on generated description texts of 1 MB,
# 100 MB and 1 GB, streamed from a pipe so that the text is never held whole. The reader keeps a window of a few
# kilobytes, so check stays flat; binary grows only by the output that it collects before writing it.
# SIZES="1000000 100000000" bench/memory.sh runs a shorter series.
set -euo pipefail
cd "$(dirname "$0")/.."
sizes=${SIZES:-"1000000 100000000 1000000000"}
cmake --preset release >/dev/null
cmake --build --preset release -j8 --target panel-desc panel-text-stream >/dev/null
tool=build/release/tools/panel-desc
stream=build/release/bench/panel-text-stream
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf '| text bytes | command | peak RSS KiB | output bytes | seconds |\n|---:|---|---:|---:|---:|\n'
for size in $sizes; do
    for command in check binary; do
        "$stream" "$size" | /usr/bin/time -f '%M %e' -o "$work/time" "$tool" "$command" | wc -c >"$work/bytes"
        read -r rss seconds <"$work/time"
        printf '| %s | %s | %s | %s | %s |\n' "$size" "$command" "$rss" "$(cat "$work/bytes")" "$seconds"
    done
done
