#!/usr/bin/env bash
# Builds the configuration reader's fuzzer with clang and runs it for a bounded time.
#   tools/fuzz-readini.sh [seconds] [extra libFuzzer options...]
# The committed seeds in fuzz/corpus/readini/ are copied to a working corpus in the build
# folder, so the run never changes the repository. Findings (crash-*, timeout-*, oom-*) land in
# that folder. The first byte of an input chooses the byte-order mark put in front of the rest.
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
cmake --build "$build" --target fuzz_readini -j2

work=$build/fuzz-readini
mkdir -p "$work/corpus" "$work/findings"
cp -n "$root"/fuzz/corpus/readini/* "$work/corpus/" 2>/dev/null || true

cd "$work/findings"
exec "$build/fuzz/fuzz_readini" "$work/corpus" \
  -dict="$root/fuzz/readini.dict" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
  -max_total_time="$seconds" -print_final_stats=1 "$@"
