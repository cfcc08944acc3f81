#!/bin/sh
# run_wayland_test.sh TEST [ARGUMENTS...]
# Runs TEST as a Wayland client of a headless Weston of its own, in a runtime folder of its own.
# Exits 77 (skipped) when Weston or Qt's Wayland plugin (qt6-wayland) is not installed, or when
# the compositor does not start here.
command -v weston >/dev/null 2>&1 || { echo "wayland test skipped: weston is not installed" >&2; exit 77; }
plugins=$(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null || echo /usr/lib/x86_64-linux-gnu/qt6/plugins)
[ -e "$plugins/platforms/libqwayland-generic.so" ] || { echo "wayland test skipped: qt6-wayland is not installed" >&2; exit 77; }

runtime=$(mktemp -d) || exit 1
chmod 700 "$runtime"
socket=velmar-wayland
XDG_RUNTIME_DIR=$runtime weston --backend=headless-backend.so --socket=$socket --idle-time=0 \
    --width=1024 --height=768 >"$runtime/weston.log" 2>&1 &
weston=$!
cleanup() { kill "$weston" 2>/dev/null; wait "$weston" 2>/dev/null; rm -rf "$runtime"; }
trap cleanup EXIT INT TERM

tries=0
while [ ! -S "$runtime/$socket" ]; do
    tries=$((tries + 1))
    if [ $tries -gt 100 ] || ! kill -0 "$weston" 2>/dev/null; then
        echo "wayland test skipped: the headless compositor did not start" >&2
        cat "$runtime/weston.log" >&2
        exit 77
    fi
    sleep 0.1
done

XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland "$@"
