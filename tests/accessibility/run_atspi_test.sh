#!/bin/sh
# run_atspi_test.sh LAUNCHER SCRIPT
# Runs the accessibility test SCRIPT against LAUNCHER on a virtual display with a session bus of
# its own (and so an accessibility bus of its own), under Debian's Python, where python3-pyatspi
# lives. Exits 77 (skipped) only when a package it needs is not installed: xvfb (xvfb-run),
# xauth, dbus (dbus-run-session), at-spi2-core, python3-pyatspi.
missing=""
command -v xvfb-run >/dev/null 2>&1 || missing="$missing xvfb"
command -v xauth >/dev/null 2>&1 || missing="$missing xauth"
command -v dbus-run-session >/dev/null 2>&1 || missing="$missing dbus"
[ -x /usr/libexec/at-spi-bus-launcher ] || missing="$missing at-spi2-core"
/usr/bin/python3 -c 'import pyatspi' >/dev/null 2>&1 || missing="$missing python3-pyatspi"
if [ -n "$missing" ]; then
    echo "accessibility test skipped: missing packages:$missing" >&2
    exit 77
fi
exec xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session -- /usr/bin/python3 "$2" "$1"
