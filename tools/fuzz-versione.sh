#!/usr/bin/env bash
# The version parser (PE and NE), with the user's language taken from the input.
#   tools/fuzz-versione.sh [seconds] [extra libFuzzer options...]
source "$(dirname "$0")/fuzz-common.sh"
seconds=${1:-600}
shift || true
run_fuzzer versione "$fuzz_root/fuzz/corpus" "$seconds" -max_len=65536 -timeout=10 "$@"
