# Sourced by the end-to-end scripts: checks, retries, screenshots and pixel tests on the private display.
# The caller sets artifacts (the folder for screenshots) and starts the display (scripts/lib/xdesktop.sh);
# clientX and clientY, the screen place of the client area, turn client points into screen points.

failures=0
check() { # check DESCRIPTION ACTUAL EXPECTED
    if [ "$2" == "$3" ]; then
        echo "ok   $1"
    else
        echo "FAIL $1: got '$2', expected '$3'"
        failures=$((failures + 1))
    fi
}

# retry COMMAND...: runs the command until it succeeds, for up to ten seconds; the desktop answers when it can.
retry() {
    local attempt
    for attempt in $(seq 100); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

# wait_framed_active WINDOW: waits until the window manager has framed and activated the window; leaves the
# active window in active and the frame extents in extents.
wait_framed_active() {
    for _ in $(seq 100); do
        active=$(xprop -root _NET_ACTIVE_WINDOW | grep -o '0x[0-9a-f]*' || true)
        extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | grep -o '[0-9]*, [0-9]*, [0-9]*, [0-9]*' || true)
        [ -n "$extents" ] && [ "$((active))" == "$1" ] && break
        sleep 0.05
    done
}

shot() { import -window root "$artifacts/$1.png"; }
# pixel SHOT X Y: the colour at a client-area point as #RRGGBB.
pixel() {
    convert "$artifacts/$1.png" -crop "1x1+$((clientX + $2))+$((clientY + $3))" -depth 8 txt:- |
        grep -o '#[0-9A-F]\{6\}' | head -n 1
}
# count_other SHOT X Y W H COLOUR: the pixels of a client-area box whose colour is not COLOUR.
count_other() {
    convert "$artifacts/$1.png" -crop "$4x$5+$((clientX + $2))+$((clientY + $3))" +repage -depth 8 txt:- |
        grep -v '^#' | grep -vc "$6" || true
}
# count_dark SHOT X Y W H: the pixels of a client-area box that are dark enough to be text.
count_dark() {
    convert "$artifacts/$1.png" -crop "$4x$5+$((clientX + $2))+$((clientY + $3))" +repage -depth 8 txt:- |
        awk -F'[(),]' '!/^#/ { if ($3 + $4 + $5 < 300) n++ } END { print n + 0 }'
}
# same_box SHOT1 SHOT2 X Y W H: "same" when the box looks alike in both shots.
same_box() {
    local geometry="$5x$6+$((clientX + $3))+$((clientY + $4))"
    convert "$artifacts/$1.png" -crop "$geometry" +repage "$XDESKTOP_DIR/a.png"
    convert "$artifacts/$2.png" -crop "$geometry" +repage "$XDESKTOP_DIR/b.png"
    local differing
    differing=$(compare -metric AE "$XDESKTOP_DIR/a.png" "$XDESKTOP_DIR/b.png" null: 2>&1 || true)
    [ "$differing" == "0" ] && echo same || echo different
}

# shot_until NAME COMMAND...: takes the screenshot NAME until the command, which looks at it, succeeds.
shot_until() {
    local name=$1 attempt
    shift
    for attempt in $(seq 100); do
        shot "$name"
        "$@" && return 0
        sleep 0.1
    done
}

# close_window TRIES: asks the window manager to close Form1 as its close button does and waits up to TRIES
# times 50 ms for the program $pid to end; exit_status is its exit code then, or "timeout".
close_window() {
    wmctrl -F -c Form1
    exit_status=timeout
    for _ in $(seq "$1"); do
        if ! kill -0 "$pid" 2>/dev/null; then
            exit_status=0
            wait "$pid" || exit_status=$?
            break
        fi
        sleep 0.05
    done
}
