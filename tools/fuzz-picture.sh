#!/usr/bin/env bash
# Builds the fuzzer of the button's picture path with clang and runs it for a bounded time:
# a picture file on a button of a chosen size, style, shape and layout, drawn enabled and disabled.
#   tools/fuzz-picture.sh [seconds] [extra libFuzzer options...]
# The committed seeds in fuzz/corpus/picture/ are copied to a working corpus in the build folder,
# so the run never changes the repository. Findings (crash-*, timeout-*, oom-*) land in that
# folder. The button library is built with the sanitizers as well, so the first build is slow.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELMAR_FUZZ_BUILD:-$root/build-fuzz}
seconds=${1:-600}
shift || true

if ! command -v clang++ >/dev/null; then
  echo "clang++ is needed: apt-get install -y clang" >&2
  exit 1
fi
if [ ! -f "$build/CMakeCache.txt" ]; then
  CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DVELMAR_FUZZ=ON \
    -DVELMAR_BUILD_TESTS=OFF -DVELMAR_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$build" --target fuzz_picture -j2

work=$build/fuzz-picture
mkdir -p "$work/corpus" "$work/findings"
cp -n "$root"/fuzz/corpus/picture/* "$work/corpus/" 2>/dev/null || true

cd "$work/findings"
export QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS=suppressions=$root/fuzz/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}
exec "$build/fuzz/fuzz_picture" "$work/corpus" \
  -max_total_time="$seconds" -max_len=65536 -timeout=60 -rss_limit_mb=2048 \
  -print_final_stats=1 "$@"
