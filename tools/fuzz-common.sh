# Shared by the tools/fuzz-*.sh scripts (sourced, not run): builds one libFuzzer target with
# clang in build-fuzz/ (or VELMAR_FUZZ_BUILD) and runs it for a bounded time. The committed
# seeds are copied to a working corpus in the build folder, so a run never changes the
# repository; findings (crash-*, timeout-*, oom-*) land in build-fuzz/fuzz-<name>/findings/.
#
#   run_fuzzer NAME SEEDS_FOLDER SECONDS [libFuzzer options...]
set -euo pipefail

fuzz_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

run_fuzzer() {
    local name=$1 seeds=$2 seconds=$3
    shift 3
    local build=${VELMAR_FUZZ_BUILD:-$fuzz_root/build-fuzz}
    if ! command -v clang++ >/dev/null; then
        echo "clang++ is needed: apt-get install -y clang" >&2
        exit 1
    fi
    if [ ! -f "$build/CMakeCache.txt" ]; then
        CXX=clang++ cmake -S "$fuzz_root" -B "$build" -G Ninja -DVELMAR_FUZZ=ON \
            -DVELMAR_BUILD_TESTS=OFF -DVELMAR_BUILD_BENCH=OFF >/dev/null
    fi
    cmake --build "$build" --target "fuzz_$name" -j2

    local work=$build/fuzz-$name
    mkdir -p "$work/corpus" "$work/findings"
    cp -n "$seeds"/* "$work/corpus/" 2>/dev/null || true

    cd "$work/findings"
    export QT_QPA_PLATFORM=offscreen
    export LSAN_OPTIONS=suppressions=$fuzz_root/fuzz/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}
    exec "$build/fuzz/fuzz_$name" "$work/corpus" -max_total_time="$seconds" -rss_limit_mb=2048 \
        -print_final_stats=1 "$@"
}
