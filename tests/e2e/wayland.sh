#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# End to end: voduvi in a Wayland session (weston with Xwayland, both as they come) started with
# WAYLAND_DISPLAY and DISPLAY set and no QT_QPA_PLATFORM, where Qt on its own would choose its
# native wayland platform. The program goes through Xwayland: its windows are X11 windows, driven
# by xdotool as in process.sh: the mode chooser, "Начать работу", Process decoding a typed text
# read back through the clipboard, and the caption's keyboard layout. The desktop's layouts are
# "ru,us", set in the X server under weston before it starts, as a user sets them for the session.
# Then the same program with no X display, as a user without Xwayland has it: it starts natively,
# and a text typed into it through the compositor decodes as well.
# With VODUVI_SHOT_DIR set, it leaves wayland-xwayland.png and wayland-native.png there.
set -euo pipefail

voduvi=$(realpath "$1")
if [[ -z "${VODUVI_E2E_INSIDE:-}" ]]; then
    export VODUVI_E2E_INSIDE=1
    # Without -noreset the server would reset, keymap and all, when setxkbmap disconnects as its
    # last client.
    exec xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96 -noreset" "$0" "$voduvi"
fi

source "$(dirname "$0")/harness.sh"
workdir=$(mktemp -d)

# Without Qt's wayland plugin this session would not tempt Qt away from X11: nothing to check.
wayland_plugin=$(find /usr/lib/*/qt6/plugins/platforms -name 'libqwayland-generic.so' 2>/dev/null | head -1)
[[ -n "$wayland_plugin" ]] || fail "Qt's wayland platform plugin (qt6-wayland) is not installed"

setxkbmap -layout ru,us
start_weston
screenshot() {
    [[ -n "${VODUVI_SHOT_DIR:-}" ]] && DISPLAY=$host_display import -window root "$VODUVI_SHOT_DIR/$1"
    return 0
}

export DISPLAY=$xwayland_display
unset QT_QPA_PLATFORM
"$voduvi" >"$workdir/voduvi.log" 2>&1 &
voduvi_pid=$!

# The mode chooser is an X11 window of Xwayland: pick "Дешифрование" with the mouse and click
# "Начать работу" (its client area, 231 x 70, sits at the bottom inside a one-pixel border).
wait_for chooser_shown || fail "no mode chooser appeared on Xwayland"
chooser=$(chooser_shown | head -1)
eval "$(xdotool getwindowgeometry --shell "$chooser")"
client_top=$((HEIGHT - 1 - 70))
xdotool mousemove --window "$chooser" $((1 + 112 + 8)) $((client_top + 16)) click 1
xdotool mousemove --window "$chooser" $((1 + 66 + 50)) $((client_top + 52)) click 1
wait_for main_window_shown || fail "no main window appeared after \"Начать работу\""
window=$(main_window_shown | head -1)
echo "voduvi chose Xwayland: the mode chooser and the main window are X11 windows"

# Xwayland's keymap comes from weston without the layouts' names; the caption names the first
# group by its description.
[[ "$(xdotool getwindowname "$window")" == "Voduvi - Ru" ]] ||
    fail "the caption shows \"$(xdotool getwindowname "$window")\" for the Russian layout"
echo "the caption shows the Russian layout"

# Another layout, set in Xwayland as process.sh sets it in Xvfb: the caption follows.
setxkbmap -layout us,ru 2>/dev/null
wait_for xdotool search --onlyvisible --name '^Voduvi - En$' || fail "the caption did not follow the layout to En"
echo "the caption follows the keyboard layout"

# The decryption mode is on: Process decodes (the fields as in process.sh).
xdotool windowactivate --sync "$window"
xdotool mousemove --window "$window" 150 100 click 1
xdotool type --delay 20 'SGVsbG8sIFZvZHV2aSE='
xdotool key Tab space
xdotool mousemove --window "$window" 150 200 click 1
xdotool key ctrl+a ctrl+c
expected='Hello, Voduvi!'
clipboard() { xclip -o -selection clipboard 2>/dev/null; }
wait_for test "$(clipboard)" = "$expected" || fail "lower field holds \"$(clipboard)\", expected \"$expected\""
echo "Process decoded the typed text: $expected"
screenshot wayland-xwayland.png
kill "$voduvi_pid"
wait "$voduvi_pid" 2>/dev/null || true
voduvi_pid=
