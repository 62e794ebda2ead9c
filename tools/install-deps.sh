#!/usr/bin/env bash
# Installs the Debian 12 packages QUILLBECK needs, only those that are missing. Runs as root (or
# through sudo when it is there).
#
#   install-deps.sh        what building, running and testing everything needs
#   install-deps.sh app    only what building and running the stand-alone app needs
set -euo pipefail

app_packages=(
    cmake ninja-build ccache g++ pkg-config juce-modules-source
    libasound2-dev libjack-jackd2-dev libfreetype-dev libx11-dev libxext-dev libxinerama-dev
    libxrandr-dev libxcursor-dev libpng-dev libjpeg-dev zlib1g-dev libsndfile1-dev
)
test_packages=(
    # the second compiler
    clang
    # tests and benchmarks
    libgtest-dev libbenchmark-dev
    # independent readers of the files we write, and a tracker engine that plays them
    sox sndfile-programs ffmpeg openmpt123 xmp
    # a real audio server and a virtual display for the end-to-end runs (xvfb-run needs xauth;
    # the scripts also use xwininfo and pkill, which a minimal system lacks)
    jackd2 xvfb xauth x11-utils procps xdotool imagemagick python3
    # drops files on the window as a file manager does (tests/e2e/xdnd_drop.py)
    python3-xlib
    # the app's threads where they stand when an end-to-end run finds it hung
    gdb
    # LV2 tools that check the LV2 bundle, and the core LV2 vocabulary bundles they read
    lilv-utils jalv lv2-dev
    # the install rules and the Debian package: its tools and the checks of what it holds
    dpkg-dev file lintian desktop-file-utils appstream
)

case "${1:-all}" in
    app) packages=("${app_packages[@]}") ;;
    all) packages=("${app_packages[@]}" "${test_packages[@]}") ;;
    *) echo "install-deps.sh: unknown set '$1' (app, or nothing for all)" >&2; exit 2 ;;
esac

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$package")
done

if ((${#missing[@]} == 0)); then
    exit 0
fi

sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then
    sudo_cmd=(sudo)
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
