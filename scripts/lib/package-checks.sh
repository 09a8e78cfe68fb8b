# Sourced by scripts/test.d/package.sh: checks of an installed tree, of the Debian packages and of the installed
# programs. Each exits the script with the reason on a failure. Call from the repository's root.

LAYERS=(core components numbers binary textreader textwriter streaming)
ICON_SIZES=(16 24 32 48 256)

fail() { echo "FAIL $*" >&2; exit 1; }

# check_installed_tree PREFIX static|shared
check_installed_tree() {
    local prefix=$1 kind=$2 libdir layer size file
    libdir=$(dirname "$(find "$prefix" -name paneldesc.pc | head -n 1)")/..
    [ -d "$libdir" ] || fail "no paneldesc.pc under $prefix"
    [ "$(ls "$prefix/bin")" = "$(printf 'Panel\npanel-desc')" ] || fail "bin holds $(ls "$prefix/bin" | xargs)"
    for layer in "${LAYERS[@]}"; do
        [ -n "$(ls "$prefix/include/paneldesc/$layer/"*.h)" ] || fail "no headers of $layer"
        case $kind in
            static) [ -f "$libdir/libpaneldesc_$layer.a" ] || fail "no static library of $layer" ;;
            shared) [ -L "$libdir/libpaneldesc_$layer.so" ] && [ -f "$libdir/libpaneldesc_$layer.so.0.1" ] ||
                        fail "no shared library of $layer" ;;
        esac
    done
    [ ! -e "$prefix/include/paneldesc/qt" ] && [ ! -e "$prefix/include/paneldesc/window" ] ||
        fail "the window's headers are installed"
    for file in paneldescConfig.cmake paneldescConfigVersion.cmake paneldescTargets.cmake; do
        [ -f "$libdir/cmake/paneldesc/$file" ] || fail "no $file"
    done
    for file in panel-desc.1.gz Panel.1.gz; do
        [ -f "$prefix/share/man/man1/$file" ] || fail "no man page $file"
        [ -z "$(man --warnings -l "$prefix/share/man/man1/$file" 2>&1 >/dev/null)" ] ||
            fail "man -l warns on $file: $(man --warnings -l "$prefix/share/man/man1/$file" 2>&1 >/dev/null)"
    done
    for size in "${ICON_SIZES[@]}"; do
        file="$prefix/share/icons/hicolor/${size}x${size}/apps/paneldesc.png"
        file "$file" | grep -q "PNG image data, $size x $size," || fail "no ${size}x${size} icon"
    done
    echo "ok   installed tree ($kind): libraries, headers, CMake package, pkg-config, man pages, icons"
}

# check_desktop_entry PREFIX: the entry is valid and names a program and an icon that are installed.
check_desktop_entry() {
    local entry=$1/share/applications/paneldesc.desktop
    desktop-file-validate "$entry" || fail "desktop-file-validate refuses $entry"
    [ -x "$1/bin/$(sed -n 's/^Exec=//p' "$entry")" ] || fail "the desktop entry's Exec is not installed"
    [ -f "$1/share/icons/hicolor/48x48/apps/$(sed -n 's/^Icon=//p' "$entry").png" ] ||
        fail "the desktop entry's Icon is not installed"
    echo "ok   desktop entry valid"
}

# check_debs RUNTIME_DEB DEV_DEB: names, dependencies found by shlibdeps, and contents.
check_debs() {
    local runtime=$1 dev=$2 depends contents
    [ "$(dpkg-deb -f "$runtime" Package)" = paneldesc ] || fail "the runtime package is not named paneldesc"
    [ "$(dpkg-deb -f "$dev" Package)" = paneldesc-dev ] || fail "the development package is not named paneldesc-dev"
    depends=$(dpkg-deb -f "$runtime" Depends)
    for package in libc6 libstdc++6 libicu libqt6widgets6 libqt6gui6 libqt6core6; do
        grep -q "$package" <<<"$depends" || fail "the runtime package's Depends lacks $package: $depends"
    done
    grep -q libicu-dev <<<"$(dpkg-deb -f "$dev" Depends)" || fail "paneldesc-dev does not depend on libicu-dev"
    contents=$(dpkg-deb -c "$runtime")
    for file in ./usr/bin/panel-desc ./usr/bin/Panel ./usr/share/applications/paneldesc.desktop \
        ./usr/share/man/man1/panel-desc.1.gz ./usr/share/icons/hicolor/256x256/apps/paneldesc.png; do
        grep -q " $file\$" <<<"$contents" || fail "the runtime package lacks $file"
    done
    contents=$(dpkg-deb -c "$dev")
    for file in ./usr/include/paneldesc/core/Errors.h ./usr/lib/.*/pkgconfig/paneldesc.pc \
        ./usr/lib/.*/cmake/paneldesc/paneldescConfig.cmake ./usr/lib/.*/libpaneldesc_textreader.a; do
        grep -q " $file\$" <<<"$contents" || fail "the development package lacks $file"
    done
    echo "ok   Debian packages: names, dependencies ($depends), contents"
}

# check_programs BINDIR: panel-desc's version and a conversion both ways; Panel under a virtual display, its
# window class the one its desktop entry names.
check_programs() {
    local bin=$1 version
    version=$(sed -n 's/^project(paneldesc VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
    [ "$("$bin/panel-desc" --version)" = "panel-desc $version" ] || fail "$bin/panel-desc --version"
    "$bin/panel-desc" binary tests/data/design-panel.txt | cmp -s - tests/data/design-panel.bin ||
        fail "$bin/panel-desc binary"
    "$bin/panel-desc" text tests/data/design-panel.bin | cmp -s - tests/data/design-panel.txt ||
        fail "$bin/panel-desc text"
    local entry
    entry=$(find "$bin/../share/applications" -name paneldesc.desktop)
    (
        source scripts/lib/xdesktop.sh
        xdesktop_start 1024 768
        cd "$XDESKTOP_DIR"
        "$bin/Panel" >"$XDESKTOP_DIR/panel.log" 2>&1 &
        pid=$!
        window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Form1$' | head -n 1) || true
        [ -n "$window" ] || { cat "$XDESKTOP_DIR/panel.log"; fail "$bin/Panel showed no window"; }
        class=$(xprop -id "$window" WM_CLASS | sed -n 's/.*", "\(.*\)"$/\1/p')
        [ "$class" = "$(sed -n 's/^StartupWMClass=//p' "$entry")" ] || fail "window class '$class' is not the entry's"
        wmctrl -ic "$window"
        timeout 10 tail --pid="$pid" -f /dev/null || fail "$bin/Panel did not close"
        wait "$pid" || fail "$bin/Panel exited with $?"
        echo "ok   programs in $bin: panel-desc --version and conversions, Panel's window (class $class)"
    )
}
