#!/usr/bin/env bash
# Starts the real program on a private virtual display with a window manager and checks, as a user would see
# it: the client size, the title-bar buttons, the centred place, the first focus, the drawn controls, and that
# the close button ends it with exit code 0 and leaves no file behind.
# Usage: e2e.sh PROGRAM ARTIFACT_DIR [DPI]   (screenshots are kept in ARTIFACT_DIR)
# At 120 pixels per inch only the scaled size, the place and the closing are checked; the pixels at 96.
set -euo pipefail
program=$(realpath "$1")
artifacts=$2
dpi=${3:-96}
here=$(dirname "$(realpath "$0")")
mkdir -p "$artifacts"
rm -f "$artifacts"/*.png
# A sanitizer build reports leaks at exit; those of the desktop's own libraries are not ours.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$here/lsan.supp"

source "$here/../../scripts/lib/xdesktop.sh"
source "$here/e2e_lib.sh"
xdesktop_start 1024 768 "$dpi"
work="$XDESKTOP_DIR/work"
mkdir -p "$work"

(cd "$work" && exec "$program") >"$artifacts/program.log" 2>&1 &
pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Form1$' | head -n 1) || true
[ -n "$window" ] || { echo "FAIL no window named Form1 appeared"; cat "$artifacts/program.log"; exit 1; }

wait_framed_active "$window"
check "window is active" "$((active))" "$window"

info=$(xwininfo -id "$window")
field() { grep "$1" <<<"$info" | grep -o -- '-\?[0-9]*$'; }
# The layout as stored, and scaled by the text height 17 that the window font has at 120 pixels per inch.
case $dpi in
    96) clientWidth=284 clientHeight=332 ;;
    120) clientWidth=371 clientHeight=434 ;;
    *) echo "no expectations for $dpi pixels per inch"; exit 1 ;;
esac
check "client size" "$(field 'Width:')x$(field 'Height:')" "${clientWidth}x${clientHeight}"

IFS=', ' read -r frameLeft frameRight frameTop frameBottom <<<"$extents"
outerWidth=$((clientWidth + frameLeft + frameRight)); outerHeight=$((clientHeight + frameTop + frameBottom))
centre="$(((1024 - outerWidth) / 2)),$(((768 - outerHeight) / 2))"
# The window is placed once more when its frame is known.
placed() {
    info=$(xwininfo -id "$window")
    clientX=$(field 'Absolute upper-left X'); clientY=$(field 'Absolute upper-left Y')
    [ "$((clientX - frameLeft)),$((clientY - frameTop))" == "$centre" ]
}
retry placed || true
check "centred on the screen" "$((clientX - frameLeft)),$((clientY - frameTop))" "$centre"

actions=$(xprop -id "$window" _NET_WM_ALLOWED_ACTIONS)
has() { grep -q -- "$1" <<<"$actions" && echo yes || echo no; }
check "title bar has the close button" "$(has _NET_WM_ACTION_CLOSE)" yes
check "title bar has no minimize button" "$(has _NET_WM_ACTION_MINIMIZE)" no
check "title bar has no maximize button" "$(has _NET_WM_ACTION_MAXIMIZE)" no
check "the window is resizable" "$(has _NET_WM_ACTION_RESIZE)" yes
iconProperty=$(xprop -id "$window" -notype 32c _NET_WM_ICON | head -c 200 || true)
grep -q '= 256, 256' <<<"$iconProperty" && icon=yes || icon=no
check "the window shows the program icon" "$icon" yes

close_and_check() {
    close_window 100
    check "the close button ends the program with exit code 0" "$exit_status" 0
    [ "$exit_status" == timeout ] && kill "$pid"
    if [ -n "${savedSum:-}" ]; then
        check "closing leaves the saved file as it was" "$(ls -A "$work") $(md5sum <"$work/AAA.dat")" "AAA.dat $savedSum"
    else
        check "closing leaves no file behind" "$(ls -A "$work")" ""
    fi
    [ $failures -eq 0 ] || { echo "$failures check(s) failed; screenshots in $artifacts"; cat "$artifacts/program.log"; exit 1; }
    echo "all checks passed; screenshots in $artifacts"
    exit 0
}

painted() { [ "$(pixel start 147 19)" == "#0080FF" ] && [ "$(count_dark start 2 117 60 20)" -gt 10 ]; }

[ "$dpi" == 96 ] || close_and_check
shot_until start painted
check "panel fill near its top-left" "$(pixel start 147 19)" "#0080FF"
check "panel fill near its bottom-right" "$(pixel start 254 101)" "#0080FF"
check "panel fill left of its caption" "$(pixel start 150 60)" "#0080FF"
[ "$(count_other start 174 52 54 17 '#0080FF')" -gt 20 ] && captionDrawn=yes || captionDrawn=no
check "panel caption drawn in its middle" "$captionDrawn" yes
[ "$(count_dark start 30 10 37 17)" -gt 10 ] && captionDrawn=yes || captionDrawn=no
check "Button1 caption drawn" "$captionDrawn" yes
[ "$(count_dark start 25 37 47 17)" -gt 10 ] && captionDrawn=yes || captionDrawn=no
check "Button2 caption drawn" "$captionDrawn" yes
[ "$(count_dark start 2 117 60 20)" -gt 10 ] && captionDrawn=yes || captionDrawn=no
check "memo line drawn" "$captionDrawn" yes

# The focus look: after Tab the focus is on Button2, after a second Tab on the memo, where no button has it.
button1="11 6 75 25"; button2="11 33 75 25"
# shellcheck disable=SC2086
xdotool key Tab
shot_until tab1 eval '[ "$(same_box start tab1 $button2)" == different ]'
# shellcheck disable=SC2086
xdotool key Tab
shot_until tab2 eval '[ "$(same_box tab1 tab2 $button2)" == different ]'

# shellcheck disable=SC2086
{
    check "Button1 looks focused at start" "$(same_box start tab2 $button1)" different
    check "Button2 looks unfocused at start" "$(same_box start tab2 $button2)" same
    check "Tab moves the focus look to Button2" "$(same_box tab1 tab2 $button2)" different
    check "Tab takes the focus look from Button1" "$(same_box tab1 tab2 $button1)" same
}

# Enter on the focused Button1 saves the panel; Space on Button2 restores it from the file into a fresh panel.
xdotool key Tab Return
for _ in $(seq 100); do [ -s "$work/AAA.dat" ] && break; sleep 0.05; done
check "Enter on Button1 saves the panel" "$(head -n 1 "$work/AAA.dat" 2>/dev/null | tr -d '\r')" "object Panel1: TPanel"
check "the description has CR LF line ends" \
    "$(head -n 1 "$work/AAA.dat" 2>/dev/null | tail -c 2 | od -An -tx1 | tr -d ' \n')" "0d0a"
[ "$(count_dark tab2 2 146 120 14)" -eq 0 ] && emptyBefore=yes || emptyBefore=no
check "memo's third line is empty before the restore" "$emptyBefore" yes
xdotool key Tab space
shot_until restored eval '[ "$(count_dark restored 2 146 120 14)" -gt 10 ]'
check "restored panel filled again" "$(pixel restored 147 19)" "#0080FF"
check "restored panel keeps its size" "$(pixel restored 254 101)" "#0080FF"
[ "$(count_other restored 174 52 54 17 '#0080FF')" -gt 20 ] && captionDrawn=yes || captionDrawn=no
check "restored panel shows its caption" "$captionDrawn" yes
[ "$(count_dark restored 2 146 120 14)" -gt 10 ] && memoText=yes || memoText=no
check "memo shows the file's lines" "$memoText" yes
savedSum=$(md5sum <"$work/AAA.dat")

# The window manager resizes the window: the memo spans the new width and reaches the new bottom.
xdotool windowsize "$window" 400 500
resized() {
    info=$(xwininfo -id "$window")
    [ "$(field 'Width:')x$(field 'Height:')" == "400x500" ]
}
retry resized || true
check "resized client size" "$(field 'Width:')x$(field 'Height:')" "400x500"
shot_until resized eval '[ "$(pixel resized 100 470)" == "#FFFFFF" ]'
check "memo reaches the new right edge" "$(pixel resized 300 200)" "#FFFFFF"
check "memo reaches the new bottom" "$(pixel resized 100 470)" "#FFFFFF"
check "memo keeps its top" "$(pixel resized 100 112)" "$(pixel resized 100 60)"
check "panel keeps its place" "$(pixel resized 147 19)" "#0080FF"
check "panel keeps its size" "$(pixel resized 262 60)" "$(pixel resized 100 60)"

close_and_check
