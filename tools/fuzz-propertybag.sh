#!/usr/bin/env bash
# The button's stored settings: a property bag's stored form is read into a button, drawn,
# and written back. The Qt libraries are built with the sanitizers too, so the first build is slow.
#   tools/fuzz-propertybag.sh [seconds] [extra libFuzzer options...]
source "$(dirname "$0")/fuzz-common.sh"
seconds=${1:-600}
shift || true
run_fuzzer propertybag "$fuzz_root/fuzz/corpus/propertybag" "$seconds" -max_len=65536 -timeout=60 "$@"
