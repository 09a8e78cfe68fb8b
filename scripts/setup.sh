#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, skipping those already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev libicu-dev
  rapidjson-dev nlohmann-json3-dev libsimdjson-dev time
  clang libclang-rt-dev valgrind
  strace bindfs acl attr
  qt6-base-dev
  xvfb xauth xdotool imagemagick jwm x11-xserver-utils x11-utils wmctrl
  fonts-wine fonts-liberation2 fonts-sawarabi-gothic
)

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
