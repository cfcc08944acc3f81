#!/usr/bin/env bash
# The button's picture path: a picture file on a button of a chosen size, style, shape and
# layout, drawn enabled and disabled. The first build is slow (sanitized Qt libraries).
#   tools/fuzz-picture.sh [seconds] [extra libFuzzer options...]
source "$(dirname "$0")/fuzz-common.sh"
seconds=${1:-600}
shift || true
run_fuzzer picture "$fuzz_root/fuzz/corpus/picture" "$seconds" -max_len=65536 -timeout=60 "$@"
