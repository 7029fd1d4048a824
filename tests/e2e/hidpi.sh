#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# End to end: with QT_SCALE_FACTOR=2 the mode chooser and the main window are their 1x layouts at
# twice the size. Each scale starts the program under Xvfb with openbox as it comes, chooses
# "Дешифрование" where the chooser shows it at that scale, and measures both windows.
# With VODUVI_SHOT_DIR set, it also leaves main-window-1x.png and main-window-2x.png there.
set -euo pipefail

voduvi=$(realpath "$1")
if [[ -z "${VODUVI_E2E_INSIDE:-}" ]]; then
    export VODUVI_E2E_INSIDE=1
    exec xvfb-run -a -s "-screen 0 1280x800x24 -dpi 96" "$0" "$voduvi"
fi

source "$(dirname "$0")/harness.sh"
workdir=$(mktemp -d)
start_openbox


# Prints "chooser WxH main WxH" at the given scale.
measure() {
    local scale=$1
    QT_SCALE_FACTOR=$scale "$voduvi" >"$workdir/voduvi.log" 2>&1 &
    voduvi_pid=$!
    wait_for chooser_shown || fail "scale $scale: no mode chooser appeared"
    local chooser WIDTH HEIGHT
    chooser=$(chooser_shown | head -1)
    eval "$(xdotool getwindowgeometry --shell "$chooser")"
    local sizes="chooser ${WIDTH}x$HEIGHT"
    # The chooser's client area (231 x 70 at 1x) sits at its bottom inside a one-pixel border.
    local top=$((HEIGHT - (1 + 70) * scale))
    xdotool mousemove --window "$chooser" $(((1 + 112 + 8) * scale)) $((top + 16 * scale)) click 1
    xdotool mousemove --window "$chooser" $(((1 + 66 + 50) * scale)) $((top + 52 * scale)) click 1
    wait_for main_window_shown || fail "scale $scale: no main window after \"Начать работу\""
    local window
    window=$(main_window_shown | head -1)
    sleep 0.5 # the first paint
    eval "$(xdotool getwindowgeometry --shell "$window")"
    sizes+=" main ${WIDTH}x$HEIGHT"
    if [[ -n "${VODUVI_SHOT_DIR:-}" ]]; then
        import -window "$window" "$VODUVI_SHOT_DIR/main-window-${scale}x.png"
    fi
    kill "$voduvi_pid"
    wait "$voduvi_pid" 2>/dev/null || true
    voduvi_pid=
    echo "$sizes"
}

read -r _ one_chooser _ one_main <<<"$(measure 1)"
read -r _ two_chooser _ two_main <<<"$(measure 2)"
doubled() { echo "$((${1%x*} * 2))x$((${1#*x} * 2))"; }
[[ $two_chooser == "$(doubled "$one_chooser")" ]] || fail "mode chooser: $one_chooser at 1x, $two_chooser at 2x"
[[ $two_main == "$(doubled "$one_main")" ]] || fail "main window: $one_main at 1x, $two_main at 2x"
echo "at twice the scale: chooser $one_chooser -> $two_chooser, main window $one_main -> $two_main"
