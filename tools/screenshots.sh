#!/bin/sh
# Screenshots of the three windows for the README, taken under a virtual display.
# Usage: tools/screenshots.sh [build folder]   (default: build)
# Needs xvfb-run (Debian: xvfb xauth). Writes docs/form1.png, docs/form2.png, docs/form3.png, and
# the same at 200 % as docs/form1@2x.png, docs/form2@2x.png, docs/form3@2x.png.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "screenshots.sh: xvfb-run is missing (apt-get install xvfb xauth)" >&2
    exit 1
fi
[ -f "$build/build.ninja" ] || cmake -S "$root" -B "$build" -G Ninja
cmake --build "$build" --target window_screenshots
mkdir -p "$root/docs"
# A 96-dpi screen, so that 15 twips are one pixel as the designs assume.
xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96" env QT_QPA_PLATFORM=xcb \
    "$build/tools/screenshots/window_screenshots" "$root/docs"
xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96" env QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=2 \
    "$build/tools/screenshots/window_screenshots" "$root/docs" @2x
