#!/usr/bin/env bash
# Runs panel-desc on fixtures and checks exit codes, standard output and standard error.
set -u
tool=$1
data=$2
failures=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# expect NAME EXPECTED_EXIT EXPECTED_STDOUT_FILE_OR_-_OR_* EXPECTED_STDERR_OR_-_OR_* -- COMMAND...
expect() {
    local name=$1 code=$2 out=$3 err=$4
    shift 5
    "$@" >"$work/out" 2>"$work/err"
    local rc=$?
    if [ "$rc" != "$code" ]; then
        echo "FAIL $name: exit $rc, expected $code"; cat "$work/err"; failures=$((failures + 1)); return
    fi
    if [ "$out" = "*" ]; then
        :
    elif [ "$out" = "-" ]; then
        [ -s "$work/out" ] && { echo "FAIL $name: standard output not empty"; failures=$((failures + 1)); return; }
    elif ! cmp -s "$work/out" "$out"; then
        echo "FAIL $name: standard output differs from $out"; failures=$((failures + 1)); return
    fi
    if [ "$err" = "-" ]; then
        [ -s "$work/err" ] && { echo "FAIL $name: standard error not empty"; cat "$work/err"; failures=$((failures + 1)); return; }
    elif [ "$err" != "*" ] && [ "$(cat "$work/err")" != "$err" ]; then
        echo "FAIL $name: standard error is '$(cat "$work/err")', expected '$err'"; failures=$((failures + 1)); return
    fi
    echo "ok   $name"
}

"$tool" --help | grep -q "Usage: panel-desc" || { echo "FAIL help text"; failures=$((failures + 1)); }
expect no-command 2 - "*" -- "$tool"
expect unknown-command 2 - "*" -- "$tool" frobnicate

for script in "$(dirname "$0")"/cases/*.sh; do
    [ -e "$script" ] && . "$script"
done

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
