#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# End to end: voduvi in a Wayland session, weston with Xwayland as they come, where Qt on its own
# would choose its native wayland platform. Started with WAYLAND_DISPLAY and DISPLAY set and no
# QT_QPA_PLATFORM, the program goes through Xwayland: its windows are X11 windows, driven by xdotool
# as in process.sh: the mode chooser, "Начать работу", Process decoding a typed text read back
# through the clipboard, the caption following the session's layout switch, and the system menu.
# Then, as a user without Xwayland has it (no DISPLAY, or one that does not answer) or one who asks
# for wayland ("-platform wayland"), it runs natively: the mode chooser, driven through the
# compositor's keyboard, opens the main window, whose caption says "En".
#
# Weston runs inside Xvfb, whose keyboard is the session's: its layouts "ru,us" are set before
# weston starts, as a user sets them, and xkb_lock_group (the second argument) switches them as the
# layout key would. With VODUVI_SHOT_DIR set, it leaves wayland-xwayland.png and wayland-native.png
# there.
set -euo pipefail

voduvi=$(realpath "$1")
lock_group=$(realpath "$2")
source "$(dirname "$0")/harness.sh"
# The harness starts the server with -noreset, so the keymap that setxkbmap sets stays when it
# disconnects as the server's last client.
run_inside_xvfb "-screen 0 1024x768x24 -dpi 96" -- "$voduvi" "$lock_group"
workdir=$(mktemp -d)

# Without Qt's wayland plugin this session would not tempt Qt away from X11.
compgen -G '/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so' >/dev/null ||
    fail "Qt's wayland platform plugin (qt6-wayland) is not installed"

setxkbmap -layout ru,us
start_weston
session_layout() { DISPLAY=$host_display "$lock_group" "$1"; }
screenshot() {
    [[ -n "${VODUVI_SHOT_DIR:-}" ]] || return 0
    sleep 0.5 # the last paint
    DISPLAY=$host_display import -window root "$VODUVI_SHOT_DIR/$1"
}
unset QT_QPA_PLATFORM

# Through Xwayland.
export DISPLAY=$xwayland_display
"$voduvi" >"$workdir/voduvi.log" 2>&1 &
voduvi_pid=$!

# The mode chooser is an X11 window: pick "Дешифрование" with the mouse and click "Начать работу".
wait_for chooser_shown || fail "no mode chooser appeared on Xwayland"
choose_mode decryption
wait_for main_window_shown || fail "no main window appeared after \"Начать работу\""
window=$(main_window_shown | head -1)
echo "voduvi went through Xwayland: the mode chooser and the main window are X11 windows"

# Xwayland's keymap comes from weston without the layouts' names: the caption names each group by
# its description, and follows the session's switch.
[[ "$(xdotool getwindowname "$window")" == "Voduvi - Ru" ]] ||
    fail "the caption shows \"$(xdotool getwindowname "$window")\" in the Russian layout"
session_layout 1
wait_for xdotool search --onlyvisible --name '^Voduvi - En$' || fail "the caption did not follow the layout to En"
session_layout 0
wait_for xdotool search --onlyvisible --name '^Voduvi - Ru$' || fail "the caption did not follow the layout to Ru"
session_layout 1
echo "the caption follows the session's keyboard layout"

# The decryption mode is on: Process decodes.
decode_typed_text "$window"
echo "Process decoded the typed text: $decoded_text"
screenshot wayland-xwayland.png

# Weston keeps no Alt+Space of its own: the program's system menu opens, and Escape closes it.
visible_windows() { xdotool search --onlyvisible --classname voduvi | wc -l; }
windows_before=$(visible_windows)
xdotool windowactivate --sync "$window" key alt+space
wait_for test "$(visible_windows)" -gt "$windows_before" || fail "Alt+Space opened no system menu"
xdotool key Escape
wait_for test "$(visible_windows)" -eq "$windows_before" || fail "Escape left the system menu open"
echo "Alt+Space opened the program's system menu"
kill "$voduvi_pid"
wait "$voduvi_pid" 2>/dev/null || true

# Natively: with no DISPLAY, with one that does not answer, and where the user names the platform
# on the command line. The windows are no X11 windows now: Wayland's own debug log of the program
# shows their titles. The compositor's keyboard (Xvfb's, which weston reads) drives the mode
# chooser: Right and Space choose "Дешифрование", Tab and Space press "Начать работу". Weston moves
# no pointer that xdotool warps, so the keyboard it is.
weston_window=$(DISPLAY=$host_display xdotool search --class '^Weston Compositor$' | head -1)
titled() { grep -qF "set_title(\"$1\")" "$workdir/voduvi.log"; }
focused() { grep -q 'wl_keyboard@[0-9]*\.enter(' "$workdir/voduvi.log"; }
while read -r display arguments; do
    if [[ $display == none ]]; then unset DISPLAY; else export DISPLAY=$display; fi
    # shellcheck disable=SC2086 # the arguments are words
    WAYLAND_DEBUG=client "$voduvi" $arguments >"$workdir/voduvi.log" 2>&1 &
    voduvi_pid=$!
    case="DISPLAY $display${arguments:+ and $arguments}"
    wait_for titled 'Выберите режим работы' || fail "$case: no native mode chooser appeared"
    DISPLAY=$host_display xdotool windowfocus --sync "$weston_window"
    wait_for focused || fail "$case: the mode chooser got no keyboard focus"
    DISPLAY=$host_display xdotool key --delay 100 Right space Tab space
    # The caption cannot follow a native window's layout; the session is in its US layout: En.
    wait_for titled 'Voduvi - En' || fail "$case: no native main window after \"Начать работу\""
    kill -0 "$voduvi_pid" || fail "$case: voduvi is gone"
    echo "with $case voduvi runs natively: the mode chooser opened the main window"
    screenshot wayland-native.png
    kill "$voduvi_pid"
    wait "$voduvi_pid" 2>/dev/null || true
done <<EOF
none
:4242
$xwayland_display -platform wayland
EOF
voduvi_pid=
