#!/usr/bin/env bash
# The window-design loader: a design applied to a window holding every named control, and
# drawn. The Qt libraries are built with the sanitizers too, so the first build is slow.
#   tools/fuzz-windowdesign.sh [seconds] [extra libFuzzer options...]
source "$(dirname "$0")/fuzz-common.sh"
seconds=${1:-600}
shift || true
run_fuzzer windowdesign "$fuzz_root/fuzz/corpus/windowdesign" "$seconds" -max_len=65536 -timeout=60 "$@"
