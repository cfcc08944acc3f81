#!/usr/bin/env bash
# The configuration reader on arbitrary bytes; the first byte of an input chooses the
# byte-order mark put in front of the rest.
#   tools/fuzz-readini.sh [seconds] [extra libFuzzer options...]
source "$(dirname "$0")/fuzz-common.sh"
seconds=${1:-600}
shift || true
run_fuzzer readini "$fuzz_root/fuzz/corpus/readini" "$seconds" -dict="$fuzz_root/fuzz/readini.dict" -max_len=4096 -timeout=10 "$@"
