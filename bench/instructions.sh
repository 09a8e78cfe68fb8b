#!/usr/bin/env bash
# Counts the instructions of one pass of each conversion with callgrind: a measure that, unlike time, does not
# move with the load of a shared machine. Extra arguments narrow the documents, e.g. bench/instructions.sh flat, or
# name rich's twins, e.g. bench/instructions.sh rich-u rich-raw; a benchmark that does not run on a document is left
# out. JOBS sets the build's parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-8}
documents=("${@:-flat tree rich}")
cmake --preset release >/dev/null
cmake --build --preset release -j"$jobs" --target conversion_bench >/dev/null
program=build/release/bench/conversion_bench
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# benchmark name without its document, and the function that holds one pass of it (not the set-up's conversions)
# (the pattern of the tokens floor ends in "(", as the name of the template that runs it holds "WalkTokens" too, and
# entering that would toggle the count off again inside it)
passes=(
    "write/ours *PassBinaryToText*" "write/rapidjson *PassRapidJsonWriter*" "write/nlohmann *PassNlohmannDump*"
    "read/ours *PassTextToBinary*" "read/rapidjson-sax *PassRapidJsonSax*" "read/rapidjson-dom *PassRapidJsonDom*"
    "read/rapidjson-sax-exact *PassRapidJsonSax*" "read/rapidjson-dom-exact *PassRapidJsonDom*"
    "read/nlohmann *PassNlohmannParse*" "read/simdjson-dom *PassSimdJsonDom*" "floor/tokens *WalkTokens(*"
)
"$program" --benchmark_list_tests >"$work/list"
printf '| benchmark | instructions of one pass |\n|---|---:|\n'
for document in ${documents[*]}; do
    for pass in "${passes[@]}"; do
        read -r name function <<<"$pass"
        grep -qx "$name/$document" "$work/list" || continue
        valgrind --tool=callgrind --toggle-collect="$function" --callgrind-out-file="$work/out" \
            "$program" --benchmark_filter="^$name/$document\$" --benchmark_min_time=0 >/dev/null 2>&1
        count=$(callgrind_annotate "$work/out" 2>/dev/null | awk '/PROGRAM TOTALS/ {print $1}')
        printf '| %s/%s | %s |\n' "$name" "$document" "$count"
    done
done
