#!/usr/bin/env bash
# Builds the Windows program: the launcher, its tests and the installer, cross-built with
# mingw-w64 against the libraries that tools/windows/prerequisites.sh built once.
#
#   tools/windows/build.sh BUILD_DIR [cmake -D settings...]
#
# The settings are the same VELMAR_* settings as on Linux (site addresses, telephone number,
# public key), plus VELMAR_SIGN_CERTIFICATE and VELMAR_SIGN_KEY to sign the launcher and the
# installer. The tests run with ctest in BUILD_DIR (under Wine). The last line printed is the
# installer's path.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
if [ $# -lt 1 ]; then
    sed -n '2,10s/^# \{0,1\}//p' "$0" >&2
    exit 2
fi
build=$1
shift
cache=$("$root/tools/windows/prerequisites.sh" --path)
if [ ! -f "$cache/complete" ]; then
    echo "build: the Windows prerequisites are not built; build them once with tools/windows/prerequisites.sh" >&2
    exit 1
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/tools/windows/mingw-w64-x86_64.cmake" \
      "-DVELMAR_WINDOWS_PREFIX=$cache/qt;$cache/prefix" -DCMAKE_BUILD_TYPE=Release -DVELMAR_BUILD_BENCH=OFF \
      "$@" >/dev/null
cmake --build "$build" -j"${VELMAR_WINDOWS_JOBS:-$(nproc)}"
installer=$(find "$build" -maxdepth 1 -name 'VelmarAssistenza-*-setup.exe' | sort | tail -n1)
if [ -z "$installer" ]; then
    echo "build: no installer was made in $build" >&2
    exit 1
fi
echo "$installer"
