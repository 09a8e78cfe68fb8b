# Sourced: starts a private virtual X display with a window manager, and stops both on exit.
# After xdesktop_start: DISPLAY names the display; XDESKTOP_DIR is a scratch folder removed at the end.

xdesktop_cleanup() {
    [ -n "${XDESKTOP_WM_PID:-}" ] && kill "$XDESKTOP_WM_PID" 2>/dev/null && wait "$XDESKTOP_WM_PID" 2>/dev/null
    [ -n "${XDESKTOP_X_PID:-}" ] && kill "$XDESKTOP_X_PID" 2>/dev/null && wait "$XDESKTOP_X_PID" 2>/dev/null
    [ -n "${XDESKTOP_DIR:-}" ] && rm -rf "$XDESKTOP_DIR"
    return 0
}

# xdesktop_start WIDTH HEIGHT [DPI]
xdesktop_start() {
    local width=$1 height=$2 dpi=${3:-96}
    XDESKTOP_DIR=$(mktemp -d)
    trap xdesktop_cleanup EXIT
    # -displayfd lets the server take the first free display number and tell it, so parallel runs never clash;
    # -noreset keeps the resources below when the last client leaves.
    Xvfb -displayfd 3 -screen 0 "${width}x${height}x24" -dpi "$dpi" -nolisten tcp -noreset \
        3>"$XDESKTOP_DIR/display" 2>"$XDESKTOP_DIR/xvfb.log" &
    XDESKTOP_X_PID=$!
    local tries=0
    while [ ! -s "$XDESKTOP_DIR/display" ]; do
        tries=$((tries + 1))
        [ $tries -gt 200 ] && { echo "Xvfb did not start:" >&2; cat "$XDESKTOP_DIR/xvfb.log" >&2; return 1; }
        sleep 0.05
    done
    export DISPLAY=":$(tr -d '[:space:]' <"$XDESKTOP_DIR/display")"
    export XDG_RUNTIME_DIR="$XDESKTOP_DIR"
    # Qt reads the density from the Xft resource, not from the server's own.
    echo "Xft.dpi: $dpi" | xrdb -merge
    cat >"$XDESKTOP_DIR/jwmrc" <<'JWMRC'
<?xml version="1.0"?>
<JWM>
    <FocusModel>click</FocusModel>
    <SnapMode>none</SnapMode>
</JWM>
JWMRC
    HOME="$XDESKTOP_DIR" jwm -f "$XDESKTOP_DIR/jwmrc" >"$XDESKTOP_DIR/jwm.log" 2>&1 &
    XDESKTOP_WM_PID=$!
    tries=0
    until wmctrl -m >/dev/null 2>&1; do
        tries=$((tries + 1))
        [ $tries -gt 200 ] && { echo "the window manager did not start:" >&2; cat "$XDESKTOP_DIR/jwm.log" >&2; return 1; }
        sleep 0.05
    done
}
