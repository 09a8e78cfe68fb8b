#!/usr/bin/env bash
# Installs the library, panel-desc and Panel into a temporary prefix and checks what is there; builds the consumer
# projects against it (find_package, pkg-config) and with the source tree (subdirectory); makes the Debian
# packages, inspects and installs them (on the machine when run as root, else into a scratch root) and runs what
# they hold; then builds the library shared, runs the tests of that build and the consumers against its install.
# PACKAGE_JOBS sets the build's parallel jobs (default: all cores).
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib/consumers.sh
source scripts/lib/package-checks.sh
export PACKAGE_JOBS=${PACKAGE_JOBS:-$(nproc)}
work=$(mktemp -d)
installed_debs=()
cleanup() {
    [ ${#installed_debs[@]} -eq 0 ] || dpkg --purge "${installed_debs[@]}" >/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

echo "-- static: build and install"
build=build/package
rm -rf "$build" build/package-shared
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DBUILD_TESTING=OFF \
    -DPANEL_BUILD_BENCH=OFF >"$build.log" 2>&1 || { cat "$build.log"; exit 1; }
cmake --build "$build" -j "$PACKAGE_JOBS" >>"$build.log" 2>&1 || { cat "$build.log"; exit 1; }
DESTDIR= cmake --install "$build" --prefix "$work/static" >/dev/null
check_installed_tree "$work/static" static
check_desktop_entry "$work/static"
echo "-- static: consumers"
consumers_against "$work/static" "$work/static-consumers"
consumer_subdirectory "$work"

echo "-- Debian packages"
(cd "$build" && cpack -G DEB >cpack.log 2>&1) || { cat "$build/cpack.log"; exit 1; }
runtime_deb=$(ls "$build"/paneldesc_*.deb)
dev_deb=$(ls "$build"/paneldesc-dev_*.deb)
check_debs "$runtime_deb" "$dev_deb"
if [ "$(id -u)" -eq 0 ] && command -v dpkg >/dev/null; then
    for package in paneldesc paneldesc-dev; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" || installed_debs+=("$package")
    done
    dpkg -i "$runtime_deb" "$dev_deb" >/dev/null
    root=/
else
    root=$work/root
    dpkg-deb -x "$runtime_deb" "$root" && dpkg-deb -x "$dev_deb" "$root"
fi
check_programs "$root/usr/bin"
consumers_against "$root/usr" "$work/deb-consumers"
echo "-- Debian packages installed in $root: programs and consumers ran"

echo "-- shared: build and tests"
build=build/package-shared
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON -DBUILD_TESTING=ON \
    -DPANEL_BUILD_BENCH=OFF >"$build.log" 2>&1 || { cat "$build.log"; exit 1; }
cmake --build "$build" -j "$PACKAGE_JOBS" >>"$build.log" 2>&1 || { cat "$build.log"; exit 1; }
ctest --test-dir "$build" -j "$PACKAGE_JOBS" --output-on-failure --no-tests=error >"$build/ctest.log" 2>&1 ||
    { cat "$build/ctest.log"; exit 1; }
grep "tests passed" "$build/ctest.log"
cmake --install "$build" --prefix "$work/shared" >/dev/null
check_installed_tree "$work/shared" shared
check_programs "$work/shared/bin"
consumers_against "$work/shared" "$work/shared-consumers"
ldd "$work/shared-consumers/find-package/convert" | grep -q "libpaneldesc_textreader.so.0 => $work/shared/" ||
    { echo "the shared consumer does not use the installed library"; exit 1; }
echo "-- package: all checks passed"
