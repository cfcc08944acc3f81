#!/usr/bin/env bash
# check_button_package.sh <build folder> <outside project source> <C++ compiler>
# Installs the button control's component into a temporary prefix, checks what arrived there,
# then configures, builds and runs a small outside project against the installed package.
set -uo pipefail
build=$1 outside=$2 cxx=$3

root=$(mktemp -d "${TMPDIR:-/tmp}/velmar-button.XXXXXX") || exit 1
trap 'rm -rf "$root"' EXIT
prefix=$root/prefix

if ! cmake --install "$build" --component VelmarButton --prefix "$prefix" >"$root/install.log" 2>&1; then
    cat "$root/install.log"
    echo "FAIL: cmake --install --component VelmarButton failed (is everything built?)"
    exit 1
fi

# The control's public headers (uxButtons_H.h and what it includes), its libraries and its
# package; no private or internal header, nothing of the launcher.
failures=0
for file in lib/cmake/VelmarButton/VelmarButtonConfig.cmake lib/cmake/VelmarButton/VelmarButtonConfigVersion.cmake \
            lib/cmake/VelmarButton/VelmarButtonTargets.cmake; do
    [ -f "$prefix/$file" ] || { echo "FAIL: $file was not installed"; failures=$((failures + 1)); }
done
expected_headers="controls/button/ButtonTypes.h
controls/button/PropertyBag.h
controls/button/face/FaceOption.h
controls/button/uxButtons_H.h
platform/raster/Font.h
platform/raster/Geometry.h
platform/raster/Region.h"
headers=$(cd "$prefix/include/VelmarButton" 2>/dev/null && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
if [ "$headers" != "$expected_headers" ]; then
    echo "FAIL: the installed headers are not the public ones:"
    diff <(echo "$expected_headers") <(echo "$headers")
    failures=$((failures + 1))
fi
ls "$prefix"/lib*/libvelmar_button.a "$prefix"/lib*/libvelmar_raster.a >/dev/null 2>&1 ||
    { echo "FAIL: the libraries were not installed"; failures=$((failures + 1)); }
if unexpected=$(cd "$prefix" && find . -type f | grep -E 'libvelmar_(launcher|services|platform)\.a|/(launcher|dialogs|services|http)/|Form[123]|VelmarAssistenza'); then
    echo "FAIL: launcher files in the control's component:"; echo "$unexpected"; failures=$((failures + 1))
fi
((failures == 0)) || exit 1

if ! cmake -S "$outside" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER="$cxx" \
        -DCMAKE_PREFIX_PATH="$prefix" >"$root/configure.log" 2>&1; then
    cat "$root/configure.log"; echo "FAIL: the outside project did not configure"; exit 1
fi
if ! cmake --build "$root/build" >"$root/build.log" 2>&1; then
    cat "$root/build.log"; echo "FAIL: the outside project did not build"; exit 1
fi
QT_QPA_PLATFORM=offscreen "$root/build/outside_button" || { echo "FAIL: the outside program failed"; exit 1; }
echo "OK: the installed package builds and runs an outside program"
