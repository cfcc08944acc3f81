#!/bin/sh
# with_small_disk.sh SIZE COMMAND [ARGS...]
# Runs COMMAND with VELMAR_TEST_SMALL_DISK naming an empty tmpfs of SIZE (e.g. 256k), mounted in a
# mount namespace of its own (inside a user namespace, so no root is needed): nothing outside the
# command sees it, and it is gone when the command ends. Exits 77 (skipped) when the system
# allows no such namespace.
size=$1
shift
dir=$(mktemp -d "${TMPDIR:-/tmp}/velmar-small-disk.XXXXXX") || exit 1
trap 'rmdir "$dir" 2>/dev/null' EXIT
if ! unshare --map-root-user --mount sh -c 'mount -t tmpfs -o size="$1" velmar-small-disk "$2"' sh "$size" "$dir" 2>/dev/null; then
    echo "with_small_disk: this system allows no user and mount namespace (unshare -rm): skipped" >&2
    exit 77
fi
unshare --map-root-user --mount sh -c '
    size=$1; dir=$2; shift 2
    mount -t tmpfs -o size="$size" velmar-small-disk "$dir" || exit 1
    VELMAR_TEST_SMALL_DISK=$dir exec "$@"' sh "$size" "$dir" "$@"
