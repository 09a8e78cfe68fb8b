# panel-desc's command line: help, version, the output file, the terminal, and outputs that cannot be written.
printf 'object Panel1: TPanel\r\n  Left = 1\r\nend\r\n' >"$work/small.txt"
"$tool" binary "$work/small.txt" >"$work/small.bin"

expect version 0 "*" - -- "$tool" --version
grep -qx "panel-desc [0-9][0-9.]*" "$work/out" ||
    { echo "FAIL version line: $(cat "$work/out")"; failures=$((failures + 1)); }
for command in text binary check restore; do
    "$tool" help "$command" >"$work/help-a" && "$tool" "$command" --help >"$work/help-b" &&
        grep -q "^Usage: panel-desc $command " "$work/help-a" && grep -q "^Exit status" "$work/help-a" &&
        cmp -s "$work/help-a" "$work/help-b" || { echo "FAIL help of $command"; failures=$((failures + 1)); }
done
expect help-unknown-command 2 - "*" -- "$tool" help frobnicate
expect unknown-option 2 - "*" -- "$tool" check --quiet "$work/small.txt"
grep -q "^Usage: panel-desc" "$work/err" || { echo "FAIL unknown option prints no usage"; failures=$((failures + 1)); }
expect unknown-command-usage 2 - "*" -- "$tool" frobnicate
grep -q "^Usage: panel-desc" "$work/err" || { echo "FAIL unknown command prints no usage"; failures=$((failures + 1)); }

# -o writes the whole output, and replaces an old file only once the new one is whole.
expect output-file 0 - - -- "$tool" binary -o "$work/o.bin" "$work/small.txt"
cmp -s "$work/o.bin" "$work/small.bin" || { echo "FAIL -o wrote other bytes"; failures=$((failures + 1)); }
expect output-file-stdin 0 - - -- sh -c "'$tool' text --output '$work/o.txt' - <'$work/small.bin'"
cmp -s "$work/o.txt" "$work/small.txt" || { echo "FAIL --output wrote other bytes"; failures=$((failures + 1)); }
expect output-refused-keeps-old 1 - "EParserError: 1 行で OBJECT が必要です" -- \
    "$tool" binary -o "$work/o.bin" /dev/null
cmp -s "$work/o.bin" "$work/small.bin" || { echo "FAIL refused input touched the output file"; failures=$((failures + 1)); }
expect output-missing-folder 2 - "panel-desc: cannot write '$work/none/o.bin': No such file or directory" -- \
    "$tool" binary -o "$work/none/o.bin" "$work/small.txt"
mkdir "$work/full"
expect output-device 2 - "panel-desc: cannot write '/dev/full': No space left on device" -- \
    "$tool" binary -o /dev/full "$work/small.txt"
if [ "$(id -u)" -ne 0 ]; then
    chmod a-w "$work/full"
    expect output-read-only-folder 2 - "panel-desc: cannot write '$work/full/o.bin': Permission denied" -- \
        "$tool" binary -o "$work/full/o.bin" "$work/small.txt"
    chmod u+w "$work/full"
fi
[ -z "$(ls -A "$work/full")" ] || { echo "FAIL a failed write left a file"; failures=$((failures + 1)); }

# Standard output full or closed is a failure, never a success.
expect stdout-full 2 - "panel-desc: cannot write the output: No space left on device" -- \
    sh -c "'$tool' binary '$work/small.txt' >/dev/full"
expect stdout-closed 2 - "panel-desc: cannot write the output: Bad file descriptor" -- \
    sh -c "'$tool' binary '$work/small.txt' >&-"
expect stdout-closed-check 2 - "panel-desc: cannot write the output: Bad file descriptor" -- \
    sh -c "'$tool' check '$work/small.txt' >&-"
expect version-stdout-full 2 - "*" -- sh -c "'$tool' --version >/dev/full"

# Binary output is refused on a terminal (script gives the command one), text output is not.
if command -v script >/dev/null; then
    expect binary-terminal 2 "*" - -- script -qec "'$tool' binary '$work/small.txt'" /dev/null
    grep -q "binary output is not written to a terminal; give -o FILE or a pipe" "$work/out" ||
        { echo "FAIL binary output reached a terminal"; failures=$((failures + 1)); }
    expect text-terminal 0 "*" - -- script -qec "'$tool' text '$work/small.bin'" /dev/null
    grep -q "object Panel1: TPanel" "$work/out" || { echo "FAIL text output on a terminal"; failures=$((failures + 1)); }
fi

# A name from the command line is shown escaped, on one line.
expect escaped-file-name 2 - "panel-desc: cannot open '$work/a\\nb\\x1b[31m': No such file or directory" -- \
    "$tool" check "$work/a"$'\n'"b"$'\x1b'"[31m"
