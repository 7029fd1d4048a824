#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# End to end, as a screen reader meets the program: the built voduvi in a real X server (Xvfb)
# with openbox and its default keys, on a session bus whose accessibility bus is switched on as a
# screen reader switches it on; tests/e2e/accessibility.py then reads and drives it through AT-SPI
# and the keyboard alone.
set -euo pipefail

voduvi=$(realpath "$1")
source "$(dirname "$0")/harness.sh"
run_inside_xvfb "-screen 0 1024x768x24 -dpi 96" dbus-run-session -- "$voduvi"

workdir=$(mktemp -d)
start_openbox
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
    string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null ||
    fail "the accessibility bus could not be switched on"
"$voduvi" >"$workdir/voduvi.log" 2>&1 &
voduvi_pid=$!

/usr/bin/python3 "$(dirname "$0")/accessibility.py" || fail "as a screen reader sees it (above)"
kill "$voduvi_pid"
wait "$voduvi_pid" 2>/dev/null || true
voduvi_pid=
