#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# End to end: a code page or kernel named in the environment that cannot be used is reported once in
# an error box titled "Voduvi" before any window of the program, and the program ends with exit 1
# once the box is closed, instead of dying on an uncaught exception. A code page name of 3,000
# characters still gives a box narrower than the screen. Under Xvfb with openbox as it comes.
set -euo pipefail

voduvi=$(realpath "$1")
source "$(dirname "$0")/harness.sh"
run_inside_xvfb "-screen 0 1024x768x24 -dpi 96" -- "$voduvi"
workdir=$(mktemp -d)

start_openbox

long_name=$(printf 'X%.0s' {1..3000})
# environment | arguments: --codepage is checked as VODUVI_CODEPAGE is, and wins over it
for setting in "VODUVI_CODEPAGE=NO-SUCH-CODEPAGE|" "VODUVI_CODEPAGE=CP1251//TRANSLIT|" "VODUVI_CODEPAGE=$long_name|" \
    "VODUVI_CODEPAGE=KOI8-R|--codepage=NO-SUCH-CODEPAGE" "VODUVI_CODEPAGE=UTF-16|" "VODUVI_CODEPAGE=KOI8-R|--codepage=UTF-7" \
    "VODUVI_KERNEL=no-such-kernel|"; do
    IFS='|' read -r environment args <<<"$setting"
    read -ra argv <<<"$args"
    env "$environment" "$voduvi" "${argv[@]}" >"$workdir/voduvi.log" 2>&1 &
    voduvi_pid=$!
    error_box() { xdotool search --onlyvisible --name '^Voduvi$'; }
    wait_for error_box || fail "${setting:0:40}: no error box appeared"
    xdotool search --onlyvisible --name '^Выберите режим работы$' >/dev/null &&
        fail "${setting:0:40}: the mode chooser showed beside the error"
    width=$(xdotool getwindowgeometry --shell "$(error_box | head -1)" | sed -n 's/^WIDTH=//p')
    ((width < 1024)) || fail "${setting:0:40}: the error box is $width pixels wide"
    xdotool windowactivate --sync "$(error_box | head -1)" key Return
    status=0
    wait "$voduvi_pid" || status=$?
    voduvi_pid=
    [[ $status -eq 1 ]] || fail "${setting:0:40}: exit $status, not 1"
done
echo "start errors: reported once, exit 1"
