#!/usr/bin/env bash
# Peak resident memory of `panel-desc check` and `panel-desc binary` on generated description texts of 1 MB,
# 10 MB, 100 MB and 1 GB, streamed from a pipe so that the text is never held whole. The reader keeps a window of a
# few kilobytes, so check stays flat: the script fails when check's peak at any size lies more than 1 MiB above its
# lowest. binary grows only by the output that it collects before writing it.
# SIZES="1000000 100000000" bench/memory.sh runs a shorter series; JOBS sets the build's parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-8}
sizes=${SIZES:-"1000000 10000000 100000000 1000000000"}
allowance_kib=1024
cmake --preset release >/dev/null
cmake --build --preset release -j"$jobs" --target panel-desc panel-text-stream >/dev/null
tool=build/release/tools/panel-desc
stream=build/release/bench/panel-text-stream
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf '| text bytes | command | peak RSS KiB | output bytes | seconds |\n|---:|---|---:|---:|---:|\n'
check_peaks=()
for size in $sizes; do
    for command in check binary; do
        "$stream" "$size" | /usr/bin/time -f '%M %e' -o "$work/time" "$tool" "$command" | wc -c >"$work/bytes"
        read -r rss seconds <"$work/time"
        printf '| %s | %s | %s | %s | %s |\n' "$size" "$command" "$rss" "$(cat "$work/bytes")" "$seconds"
        [ "$command" = check ] && check_peaks+=("$rss")
    done
done

lowest=$(printf '%s\n' "${check_peaks[@]}" | sort -n | head -1)
highest=$(printf '%s\n' "${check_peaks[@]}" | sort -n | tail -1)
echo
if ((highest - lowest > allowance_kib)); then
    echo "check is not flat: its peak goes from $lowest KiB to $highest KiB (allowed: $allowance_kib KiB more)"
    exit 1
fi
echo "check is flat: its peak stays between $lowest KiB and $highest KiB over the sizes $sizes"
