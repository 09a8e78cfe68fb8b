#!/usr/bin/env bash
# Runs the real program in temporary folders on a private virtual display and drives its two commands with
# the mouse, as a user would: the saved file, the pause and the rebuilt panel of a Restore, the error box of a
# Restore without a file, typing in the memo, the error boxes of Saves that the file system refuses, and a Save
# clicked during the pause of a Restore.
# Usage: e2e_commands.sh PROGRAM ARTIFACT_DIR   (screenshots and the program's output are kept in ARTIFACT_DIR)
set -euo pipefail
here=$(dirname "$(realpath "$0")")

# A file system mounted for the full-disk case is gone with this script's own mount table, however it ends.
if [ "$(id -u)" == 0 ] && [ -z "${E2E_OWN_MOUNTS:-}" ] && unshare --mount --propagation private true 2>/dev/null; then
    E2E_OWN_MOUNTS=1 exec unshare --mount --propagation private bash "$(realpath "$0")" "$@"
fi

program=$(realpath "$1")
artifacts=$2
design="$here/../data/design-panel.txt"
mkdir -p "$artifacts"
rm -f "$artifacts"/*.png "$artifacts"/*.log

source "$here/../../scripts/lib/xdesktop.sh"
source "$here/e2e_lib.sh"
xdesktop_start 1024 768 96

# Every case has its folder in scratch, which other users may enter, so that one case can run as another user.
scratch=$(mktemp -d)
chmod 755 "$scratch"
mounted=()
pid=""
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    local point
    for point in "${mounted[@]}"; do umount "$point" 2>/dev/null || true; done
    rm -rf "$scratch"
    xdesktop_cleanup
}
trap cleanup EXIT

# The program and the leak suppressions of a sanitizer build, where every user may read them.
mkdir "$scratch/bin"
cp "$program" "$scratch/bin/Panel"
cp "$here/lsan.supp" "$scratch/bin/lsan.supp"
chmod -R a+rX "$scratch/bin"
# A sanitizer build reports leaks at exit; those of the desktop's own libraries are not ours.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$scratch/bin/lsan.supp"

# The client points that the mouse aims at, and the boxes that the checks look at.
button1="48 18"; button2="48 45"; button2Low="48 52"; memoLine1="240 122"
memoLines="4 117 260 49"; memoLine1Box="4 118 260 18"; memoLines2to3="4 136 200 30"
background="100 60"

# start_program FOLDER NAME [USER]: starts the program in FOLDER, as USER if one is named, and waits until its
# window is framed, active, centred and painted; leaves pid, window, clientX and clientY, the screenshot
# NAME-start and the program's output in NAME.log.
start_program() {
    local folder=$1 name=$2 user=${3:-} log
    log="$artifacts/$name.log"
    if [ -n "$user" ]; then
        (cd "$folder" && exec setpriv --reuid="$user" --regid=nogroup --clear-groups \
            env HOME="$userHome" XDG_RUNTIME_DIR="$userHome" "$scratch/bin/Panel") >"$log" 2>&1 &
    else
        (cd "$folder" && exec "$scratch/bin/Panel") >"$log" 2>&1 &
    fi
    pid=$!
    window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Form1$' | head -n 1) || true
    [ -n "$window" ] || { echo "FAIL no window named Form1 appeared"; cat "$log"; exit 1; }
    wait_framed_active "$window"
    local frameLeft frameRight frameTop frameBottom
    IFS=', ' read -r frameLeft frameRight frameTop frameBottom <<<"$extents"
    local centre="$(((1024 - 284 - frameLeft - frameRight) / 2 + frameLeft)),$(((768 - 332 - frameTop - frameBottom) / 2 + frameTop))"
    # The window is placed once more when its frame is known.
    centred() {
        local info
        info=$(xwininfo -id "$window")
        clientX=$(grep 'Absolute upper-left X' <<<"$info" | grep -o -- '-\?[0-9]*$')
        clientY=$(grep 'Absolute upper-left Y' <<<"$info" | grep -o -- '-\?[0-9]*$')
        [ "$clientX,$clientY" == "$centre" ]
    }
    retry centred || { echo "FAIL the window did not reach the centre $centre"; exit 1; }
    start="$name-start"
    shot_until "$start" eval '[ "$(pixel "$start" 147 19)" == "#0080FF" ] && [ "$(count_dark "$start" 2 117 60 20)" -gt 10 ]'
}

# stop_program: closes the window as its close button does and checks that the program ends with exit code 0.
stop_program() {
    close_window 200
    check "closing ends the program with exit code 0" "$exit_status" 0
    [ "$exit_status" == timeout ] && kill "$pid"
    pid=""
}

click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }

# close_error_box SHOT: waits for a message box titled Panel, takes the screenshot SHOT with it painted and
# closes it with Return; prints "shown and closed" when all went so.
close_error_box() {
    local name=$1 box boxX boxY boxWidth info
    box=$(timeout 20 xdotool search --sync --onlyvisible --name '^Panel$' | head -n 1) || true
    [ -n "$box" ] || { echo "no box"; return; }
    wait_framed_active "$box"
    if [ "$((active))" != "$box" ]; then
        xdotool windowactivate --sync "$box" 2>/dev/null || true
        wait_framed_active "$box"
    fi
    [ "$((active))" == "$box" ] || { echo "box not active"; return; }
    info=$(xwininfo -id "$box")
    boxX=$(grep 'Absolute upper-left X' <<<"$info" | grep -o -- '-\?[0-9]*$')
    boxY=$(grep 'Absolute upper-left Y' <<<"$info" | grep -o -- '-\?[0-9]*$')
    boxWidth=$(grep 'Width:' <<<"$info" | grep -o -- '[0-9]*$')
    # The box is painted when its icon and message, at its top, are drawn.
    shot_until "$name" eval '[ "$(count_dark "$name" $((boxX - clientX)) $((boxY - clientY)) $boxWidth 40)" -gt 30 ]'
    xdotool key Return
    box_gone() { ! xdotool search --onlyvisible --name '^Panel$' >/dev/null; }
    retry box_gone || { echo "box still open"; return; }
    echo "shown and closed"
}

# still_there: "yes" while the program runs and its window is on the screen.
still_there() {
    kill -0 "$pid" 2>/dev/null && xdotool search --onlyvisible --name '^Form1$' | grep -qx "$window" && echo yes || echo no
}

# wait_for_file FILE CONTENT_NOT: waits until FILE exists and differs from the file CONTENT_NOT, if one is given.
wait_for_file() {
    file_written() { [ -f "$1" ] && { [ -z "${2:-}" ] || ! cmp -s "$1" "$2"; }; }
    retry file_written "$@" || true
}

crlf() { sed 's/$/\r/'; }

echo "-- Save, and Restore from an edited file"
mkdir "$scratch/commands"
work="$scratch/commands"
start_program "$work" commands
click $button1
wait_for_file "$work/AAA.dat"
cmp -s "$work/AAA.dat" "$design" && saved=identical || saved=different
check "Save writes the panel's description, byte for byte" "$saved" identical
check "the description is 170 bytes long" "$(stat -c %s "$work/AAA.dat")" 170
check "Save leaves nothing but the file" "$(ls -A "$work")" AAA.dat
shot commands-saved
# shellcheck disable=SC2086
{
    check "Save leaves the panel as it was" "$(same_box commands-start commands-saved 144 16 114 89)" same
    check "Save leaves the memo as it was" "$(same_box commands-start commands-saved 0 115 284 217)" same
}

crlf >"$work/AAA.dat" <<'TEXT'
object Panel1: TPanel
  Left = 100
  Top = 62
  Width = 40
  Height = 40
  Caption = 'Moved'
  Color = clRed
  ParentBackground = False
  TabOrder = 2
end
TEXT
bare=$(pixel commands-start $background)
click $button2
# The first shot in which the old panel is gone falls into the one-second pause.
for _ in $(seq 200); do
    shot commands-pause
    [ "$(pixel commands-pause 147 19)" != "#0080FF" ] && break
done
# shellcheck disable=SC2086
{
    check "in the pause the old place's top-left shows the background" "$(pixel commands-pause 147 19)" "$bare"
    check "in the pause the old place's bottom-right shows the background" "$(pixel commands-pause 254 101)" "$bare"
    check "in the pause the new place is still empty" "$(pixel commands-pause 120 82)" "$bare"
    check "in the pause the memo is unchanged" "$(same_box commands-start commands-pause $memoLines)" same
}
shot_until commands-restored eval '[ "$(pixel commands-restored 120 82)" == "#FF0000" ]'
check "the restored panel is red near its top-left" "$(pixel commands-restored 103 65)" "#FF0000"
check "the restored panel is red near its bottom-right" "$(pixel commands-restored 136 98)" "#FF0000"
check "left of the restored panel is background" "$(pixel commands-restored 97 82)" "$bare"
check "right of the restored panel is background" "$(pixel commands-restored 142 82)" "$bare"
check "below the restored panel is background" "$(pixel commands-restored 120 104)" "$bare"
check "the old place's top-left shows the background" "$(pixel commands-restored 147 19)" "$bare"
check "the old place's bottom-right shows the background" "$(pixel commands-restored 254 101)" "$bare"
[ "$(count_other commands-restored 102 74 36 16 '#FF0000')" -gt 10 ] && drawn=yes || drawn=no
check "the restored panel shows its caption" "$drawn" yes
# shellcheck disable=SC2086
{
    check "the memo's second and third lines are empty before" "$(count_dark commands-start $memoLines2to3)" 0
    [ "$(count_dark commands-restored $memoLines2to3)" -gt 20 ] && drawn=yes || drawn=no
    check "the memo shows the file's next lines" "$drawn" yes
    check "the memo's first line shows the file's first line" \
        "$(same_box commands-start commands-restored $memoLine1Box)" different
}

echo "-- Typing in the memo"
# shellcheck disable=SC2086
{
    click $memoLine1
    before=$(count_dark commands-restored $memoLine1Box)
    xdotool type --delay 20 'typed'
    shot_until commands-typed eval '[ "$(count_dark commands-typed $memoLine1Box)" -gt $((before + 40)) ]'
    [ "$(count_dark commands-typed $memoLine1Box)" -gt $((before + 40)) ] && typed=yes || typed=no
    check "the typed letters show behind the memo's first line" "$typed" yes
    check "typing leaves the memo's other lines" "$(same_box commands-restored commands-typed $memoLines2to3)" same
}

echo "-- Save clicked during the pause of a Restore"
cp "$design" "$work/AAA.dat"
# shellcheck disable=SC2086
xdotool mousemove --window "$window" $button2 click 1 mousemove --window "$window" $button1 click 1
wait_for_file "$work/AAA.dat" "$design"
sed 's/TabOrder = 2/TabOrder = 3/' "$design" >"$scratch/expected"
cmp -s "$work/AAA.dat" "$scratch/expected" && saved=yes || saved=no
check "after the Restore the Save writes the restored panel, last in the tab order" "$saved" yes
shot_until commands-paused-save eval '[ "$(pixel commands-paused-save 147 19)" == "#0080FF" ]'
check "the restored panel is back at its place" "$(pixel commands-paused-save 254 101)" "#0080FF"
check "the old red panel is gone" "$(pixel commands-paused-save 120 82)" "$bare"
check "no error box" "$(xdotool search --onlyvisible --name '^Panel$' >/dev/null && echo shown || echo none)" none
check "the folder holds the file alone" "$(ls -A "$work")" AAA.dat
stop_program

echo "-- Restore without a file"
mkdir "$scratch/missing"
work="$scratch/missing"
start_program "$work" missing
click $button2
check "an error box titled Panel appears and closes on Return" "$(close_error_box missing-box)" "shown and closed"
check "the window stays" "$(still_there)" yes
# A fresh panel without a name now covers the Save button: a click there reaches the panel. The letters typed
# behind it show that the click has been handled.
# shellcheck disable=SC2086
{
    click $button1
    click $memoLine1
    before=$(count_dark missing-start $memoLine1Box)
    xdotool type --delay 20 'typed'
    shot_until missing-typed eval '[ "$(count_dark missing-typed $memoLine1Box)" -gt $((before + 40)) ]'
    [ "$(count_dark missing-typed $memoLine1Box)" -gt $((before + 40)) ] && typed=yes || typed=no
}
check "the window takes typing after the box" "$typed" yes
check "the fresh panel hides the Save button's caption" "$(count_dark missing-typed 30 10 37 17)" 0
check "the Save button under the fresh panel writes nothing" "$(ls -A "$work")" ""
check "no further box" "$(xdotool search --onlyvisible --name '^Panel$' >/dev/null && echo shown || echo none)" none
cp "$design" "$work/AAA.dat"
# shellcheck disable=SC2086
click $button2Low
shot_until missing-restored eval '[ "$(pixel missing-restored 147 19)" == "#0080FF" ]'
check "Restore below the fresh panel's edge rebuilds the panel" "$(pixel missing-restored 254 101)" "#0080FF"
# shellcheck disable=SC2086
{
    [ "$(count_dark missing-restored $memoLines2to3)" -gt 20 ] && drawn=yes || drawn=no
    check "and the memo shows the file" "$drawn" yes
}
stop_program

# refused_save FOLDER NAME DESCRIPTION [USER]: starts the program in the prepared FOLDER of scratch, clicks
# Save and checks that an error box titled Panel comes and goes and that the folder afterwards holds exactly
# what it held before; the screenshots begin with NAME.
refused_save() {
    local folder="$scratch/$1" name=$2 description=$3 user=${4:-}
    local listing before
    listing=$(ls -A "$folder")
    before=$(cd "$folder" && find . -printf '%p %y %m %s\n' | sort && { [ -f AAA.dat ] && md5sum AAA.dat || true; })
    start_program "$folder" "$name" "$user"
    click $button1
    check "$description: an error box titled Panel appears and closes on Return" \
        "$(close_error_box "$name-box")" "shown and closed"
    check "$description: the window stays" "$(still_there)" yes
    stop_program
    check "$description: no file is added or left behind" "$(ls -A "$folder")" "$listing"
    check "$description: the folder is as it was" \
        "$(cd "$folder" && find . -printf '%p %y %m %s\n' | sort && { [ -f AAA.dat ] && md5sum AAA.dat || true; })" \
        "$before"
}

echo "-- Saves that the file system refuses"
old() { sed "s/'Panel1'/'Old'/" "$design"; }
old >"$scratch/old.txt"
mkdir "$scratch/read-only"
old >"$scratch/read-only/AAA.dat"
chmod 444 "$scratch/read-only/AAA.dat"
refused_save read-only read-only "read-only AAA.dat"

mkdir -p "$scratch/directory/AAA.dat"
refused_save directory directory "AAA.dat a directory"

# A folder that allows its user no new file: as root every folder allows it, so the program runs as nobody.
userHome="$scratch/nobody-home"
mkdir "$userHome"
if getent passwd nobody >/dev/null && getent group nogroup >/dev/null &&
    chown nobody:nogroup "$userHome" && chmod 700 "$userHome" &&
    setpriv --reuid=nobody --regid=nogroup --clear-groups xdpyinfo >/dev/null 2>&1; then
    mkdir "$scratch/closed"
    chmod 755 "$scratch/closed"
    refused_save closed closed-new "a folder without new files, no AAA.dat" nobody
    old >"$scratch/closed/AAA.dat"
    chmod 644 "$scratch/closed/AAA.dat"
    refused_save closed closed-existing "a folder without new files, root's AAA.dat" nobody
    # A file that its user may write is rewritten in place there.
    chown nobody:nogroup "$scratch/closed/AAA.dat"
    start_program "$scratch/closed" closed-own nobody
    click $button1
    wait_for_file "$scratch/closed/AAA.dat" "$scratch/old.txt"
    cmp -s "$scratch/closed/AAA.dat" "$design" && saved=identical || saved=different
    check "a folder without new files, the user's own AAA.dat: Save rewrites it" "$saved" identical
    check "a folder without new files, the user's own AAA.dat: no error box" \
        "$(xdotool search --onlyvisible --name '^Panel$' >/dev/null && echo shown || echo none)" none
    stop_program
    check "a folder without new files, the user's own AAA.dat: the file alone, still the user's" \
        "$(ls -A "$scratch/closed") $(stat -c '%U %a' "$scratch/closed/AAA.dat")" "AAA.dat nobody 644"
else
    echo "SKIP a folder without new files: the program cannot be run here as the user nobody (that takes root)"
fi

# A full file system: a small one mounted here and filled up.
mkdir "$scratch/full"
if mount -t tmpfs -o size=64k,mode=755 tmpfs "$scratch/full" 2>/dev/null; then
    mounted+=("$scratch/full")
    old >"$scratch/full/AAA.dat"
    dd if=/dev/zero of="$scratch/full/filler" bs=4096 2>/dev/null || true
    refused_save full full-existing "a full file system, AAA.dat there"
    rm "$scratch/full/AAA.dat"
    dd if=/dev/zero of="$scratch/full/filler2" bs=4096 2>/dev/null || true
    refused_save full full-new "a full file system, no AAA.dat"
    umount "$scratch/full"
    mounted=()
else
    echo "SKIP a full file system: mounting a small file system is not permitted here"
fi

echo "-- The focus after an error box"
# The box is closed with Return; the control that had the focus has it again for every key: Tab goes on from it,
# and it is drawn as the default button. The looks are compared in the lower half of the buttons, which a fresh
# panel left by a failed Restore does not cover.
button1Low="11 20 75 10"; button2Low="11 47 75 10"
# The pointer stays off the window, so that no button is drawn hovered.
xdotool mousemove 0 0
mkdir -p "$scratch/focus-save/AAA.dat"
start_program "$scratch/focus-save" focus-save
# shellcheck disable=SC2086
{
    xdotool key Return
    check "a failed Save from the keyboard: the box appears and closes on Return" \
        "$(close_error_box focus-save-box)" "shown and closed"
    shot_until focus-save-closed eval '[ "$(same_box focus-save-start focus-save-closed $button1Low)" == same ]'
    check "after the box Save's button is drawn focused again" \
        "$(same_box focus-save-start focus-save-closed $button1Low)" same
    xdotool key Tab
    shot_until focus-save-tab eval '[ "$(same_box focus-save-closed focus-save-tab $button2Low)" == different ]'
    check "Tab after the box moves the focus look to Restore's button" \
        "$(same_box focus-save-closed focus-save-tab $button2Low)" different
    check "and takes it from Save's button" "$(same_box focus-save-closed focus-save-tab $button1Low)" different
    # Return on Restore's button restores from AAA.dat, a folder: a second box shows where the focus is.
    xdotool key Return
    check "Return then presses Restore: its box appears and closes" \
        "$(close_error_box focus-save-box2)" "shown and closed"
}
stop_program

mkdir "$scratch/focus-restore"
start_program "$scratch/focus-restore" focus-restore
# shellcheck disable=SC2086
{
    xdotool key Tab
    shot_until focus-restore-tab eval '[ "$(same_box focus-restore-start focus-restore-tab $button2Low)" == different ]'
    xdotool key Return
    check "a failed Restore from the keyboard: the box appears and closes on Return" \
        "$(close_error_box focus-restore-box)" "shown and closed"
    shot_until focus-restore-closed eval '[ "$(same_box focus-restore-tab focus-restore-closed $button2Low)" == same ]'
    check "after the box Restore's button is drawn focused again" \
        "$(same_box focus-restore-tab focus-restore-closed $button2Low)" same
    xdotool key Tab
    shot_until focus-restore-memo \
        eval '[ "$(same_box focus-restore-closed focus-restore-memo $button2Low)" == different ]'
    check "Tab after the box takes the focus look from Restore's button" \
        "$(same_box focus-restore-closed focus-restore-memo $button2Low)" different
    before=$(count_dark focus-restore-memo $memoLine1Box)
    xdotool type --delay 20 'typed'
    shot_until focus-restore-typed eval '[ "$(count_dark focus-restore-typed $memoLine1Box)" -gt $((before + 40)) ]'
    [ "$(count_dark focus-restore-typed $memoLine1Box)" -gt $((before + 40)) ] && typed=yes || typed=no
    check "and gives it to the memo, which takes the typing" "$typed" yes
}
stop_program

[ $failures -eq 0 ] || { echo "$failures check(s) failed; screenshots and program output in $artifacts"; exit 1; }
echo "all checks passed; screenshots in $artifacts"
