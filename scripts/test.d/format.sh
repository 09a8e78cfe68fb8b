#!/usr/bin/env bash
# Checks that every C++ file of the tree is formatted as .clang-format says; prints the files that are not.
set -euo pipefail
cd "$(dirname "$0")/../.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
unformatted=()
for file in "${files[@]}"; do
    clang-format --dry-run --Werror "$file" >/dev/null 2>&1 || unformatted+=("$file")
done
if [ ${#unformatted[@]} -gt 0 ]; then
    printf '%s\n' "${unformatted[@]}"
    echo "${#unformatted[@]} files differ from .clang-format; format them with: clang-format -i FILE"
    exit 1
fi
echo "all ${#files[@]} files follow .clang-format"
