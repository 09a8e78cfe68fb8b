#!/usr/bin/env bash
# Where no display can be opened the program reports a failed start-up on standard error and exits with 1.
# Usage: no_display.sh PROGRAM
set -euo pipefail
program=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$program") >"$work/out" 2>"$work/err" || status=$?
failures=0
[ "$status" == 1 ] || { echo "FAIL exit code $status, expected 1"; failures=$((failures + 1)); }
grep -qx 'EOutOfResources がモジュール Panel の [0-9A-F]\{16\} で発生しました。' "$work/err" ||
    { echo "FAIL no start-up error line"; failures=$((failures + 1)); }
grep -qx 'ウィンドウクラスの作成でエラーが発生しました\.' "$work/err" ||
    { echo "FAIL no message line"; failures=$((failures + 1)); }
[ ! -s "$work/out" ] || { echo "FAIL standard output is not empty"; failures=$((failures + 1)); }
[ "$(ls -A "$work")" == "$(printf 'err\nout')" ] || { echo "FAIL files left behind"; failures=$((failures + 1)); }
[ $failures -eq 0 ] || { cat "$work/err"; exit 1; }
echo "ok   no display: start-up error on standard error, exit code 1"
