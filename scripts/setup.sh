#!/usr/bin/env bash
# Installs the Debian packages that building and running need, or those and the ones the tests, benchmarks and
# fuzzing add, skipping those already there.
# Usage: scripts/setup.sh [--run | --test]   (--test, the default, installs everything)
set -euo pipefail

# Building and running the window and panel-desc.
run_packages=(
  build-essential cmake ninja-build
  libicu-dev qt6-base-dev
  fonts-wine fonts-liberation2 fonts-sawarabi-gothic
)
# The unit tests; the window under a virtual display (xrdb, xprop and xwininfo come with the x11 packages;
# imagemagick reads the screenshots); valgrind's stage.
test_packages=(
  libgtest-dev libgmock-dev
  xvfb jwm wmctrl xdotool x11-xserver-utils x11-utils imagemagick
  valgrind
  clang-format
)
# The file tests: Saves held and killed at chosen calls, a file system without O_TMPFILE, ACLs and attributes.
file_test_packages=(strace bindfs acl attr)
# The package stage: consumers by pkg-config, CPack's Debian packages (dpkg-shlibdeps, file), the man pages and
# the desktop entry checked.
package_packages=(pkg-config dpkg-dev file man-db desktop-file-utils)
# The benchmarks and bench/compare.sh.
bench_packages=(libbenchmark-dev rapidjson-dev nlohmann-json3-dev libsimdjson-dev python3)
# The libFuzzer targets, and /usr/bin/time for their CPU time.
fuzz_packages=(clang libclang-rt-dev time)

case ${1:---test} in
  --run) packages=("${run_packages[@]}") ;;
  --test) packages=("${run_packages[@]}" "${test_packages[@]}" "${file_test_packages[@]}" "${package_packages[@]}"
                    "${bench_packages[@]}" "${fuzz_packages[@]}") ;;
  *) echo "usage: scripts/setup.sh [--run | --test]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
# No recommends: a desktop theme pulled in by them would change the window's look.
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
