#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# End to end: with QT_SCALE_FACTOR=2 every window (the mode chooser, the main window, the settings
# dialog and the about window) is its 1x layout at twice the size. Each scale starts the program
# under Xvfb with openbox as it comes, chooses "Дешифрование" where the chooser shows it at that
# scale, opens the two dialogs from the main menu by keyboard, and measures each window.
# With VODUVI_SHOT_DIR set, it also leaves main-window-1x.png and main-window-2x.png there, and
# the dialogs' screenshots beside them.
set -euo pipefail

voduvi=$(realpath "$1")
source "$(dirname "$0")/harness.sh"
run_inside_xvfb "-screen 0 1280x800x24 -dpi 96" -- "$voduvi"
workdir=$(mktemp -d)
start_openbox


# The size of the window of this title once it shows, as WxH; with VODUVI_SHOT_DIR set, its
# screenshot goes there as NAME-<scale>x.png.
size_of() {
    local title=$1 window WIDTH HEIGHT
    wait_for xdotool search --onlyvisible --name "^$title\$" || fail "scale $scale: no window \"$title\""
    window=$(xdotool search --onlyvisible --name "^$title\$" | head -1)
    eval "$(xdotool getwindowgeometry --shell "$window")"
    if [[ -n "${VODUVI_SHOT_DIR:-}" ]]; then
        import -window "$window" "$VODUVI_SHOT_DIR/$2-${scale}x.png"
    fi
    echo "${WIDTH}x$HEIGHT"
}

# Prints "chooser WxH main WxH settings WxH about WxH" at the given scale.
measure() {
    local scale=$1
    QT_SCALE_FACTOR=$scale "$voduvi" >"$workdir/voduvi.log" 2>&1 &
    voduvi_pid=$!
    wait_for chooser_shown || fail "scale $scale: no mode chooser appeared"
    local chooser WIDTH HEIGHT
    chooser=$(chooser_shown | head -1)
    eval "$(xdotool getwindowgeometry --shell "$chooser")"
    local sizes="chooser ${WIDTH}x$HEIGHT"
    choose_mode decryption "$scale"
    wait_for main_window_shown || fail "scale $scale: no main window after \"Начать работу\""
    local window
    window=$(main_window_shown | head -1)
    sleep 0.5 # the first paint
    eval "$(xdotool getwindowgeometry --shell "$window")"
    sizes+=" main ${WIDTH}x$HEIGHT"
    if [[ -n "${VODUVI_SHOT_DIR:-}" ]]; then
        import -window "$window" "$VODUVI_SHOT_DIR/main-window-${scale}x.png"
    fi
    # "Файл" > "Настройки" (Alt, Down, then up past "Выход"); its close button is its sixth stop.
    xdotool windowactivate --sync "$window" key --delay 100 alt Down Up Up Return
    sizes+=" settings $(size_of 'Настройки' settings)"
    xdotool key --delay 100 Tab Tab Tab Tab Tab space
    # "Помощь" > "О программе..."; its close button has the focus.
    xdotool windowactivate --sync "$window" key --delay 100 alt Right Down Down Return
    sizes+=" about $(size_of 'О программе Voduvi' about)"
    xdotool key space
    kill "$voduvi_pid"
    wait "$voduvi_pid" 2>/dev/null || true
    voduvi_pid=
    echo "$sizes"
}

one=($(measure 1))
two=($(measure 2))
doubled() { echo "$((${1%x*} * 2))x$((${1#*x} * 2))"; }
report=()
for i in 0 2 4 6; do
    name=${one[i]} at1=${one[i + 1]} at2=${two[i + 1]}
    [[ $at2 == "$(doubled "$at1")" ]] || fail "$name: $at1 at 1x, $at2 at 2x"
    report+=("$name $at1 -> $at2")
done
echo "at twice the scale: ${report[*]}"
