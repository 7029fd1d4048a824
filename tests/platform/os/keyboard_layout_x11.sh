#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The keyboard-layout name in a real X server (Xvfb) with the layouts "us,ru", switching groups.
set -euo pipefail

check=$(realpath "$1")
if [[ -z "${VODUVI_XKB_INSIDE:-}" ]]; then
    export VODUVI_XKB_INSIDE=1
    exec xvfb-run -a -s "-screen 0 640x480x24 -noreset" "$0" "$check"
fi
# Without -noreset the server would reset, keymap and all, when setxkbmap disconnects as its last client.
setxkbmap -layout us,ru
"$check"
