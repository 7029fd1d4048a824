#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# End to end: the built voduvi in a real X server (Xvfb) with a window manager (openbox), driven
# by xdotool as a person would: choose the work mode, type into the upper field, press Process, copy
# the lower field and read it back through the clipboard; open the system menu's about entry and the
# about window; open a file through the open dialog, press Process, save the result with Ctrl+S and
# compare the saved bytes; watch the caption follow the keyboard layout; and find the user's
# configuration folder as it was.
set -euo pipefail

voduvi=$(realpath "$1")
source "$(dirname "$0")/harness.sh"
run_inside_xvfb "-screen 0 1024x768x24 -dpi 96" -- "$voduvi"

workdir=$(mktemp -d)
# Openbox's own Alt+Space menu would hide the program's system menu: the same setup without it.
sed '/key="A-space"/,/<\/keybind>/d' /etc/xdg/openbox/rc.xml >"$workdir/rc.xml"
start_openbox --config-file "$workdir/rc.xml"
setxkbmap -layout us,ru
# The program keeps no state: after its dialogs, the user's configuration folder is as it was.
mkdir "$workdir/config"
XDG_CONFIG_HOME="$workdir/config" "$voduvi" >"$workdir/voduvi.log" 2>&1 &
voduvi_pid=$!

# First the mode chooser: pick "Дешифрование" with the mouse and click "Начать работу".
wait_for chooser_shown || fail "no mode chooser appeared"
main_window_shown >/dev/null && fail "the main window showed before a mode was chosen"
choose_mode decryption
wait_for main_window_shown || fail "no main window appeared after \"Начать работу\""
window=$(main_window_shown | head -1)
[[ "$(xdotool getwindowname "$window")" == "Voduvi - En" ]] || fail "the caption does not show the US layout"
# The decryption mode is on: Process decodes.
decode_typed_text "$window"
echo "voduvi started in the chosen decryption mode and decoded the typed text: $decoded_text"

# Alt+Space opens the system menu; its last entry, one step up from the top, is the about entry.
about_shown() { xdotool search --onlyvisible --name '^О программе Voduvi\.\.\.$'; }
xdotool windowactivate --sync "$window"
visible_windows() { xdotool search --onlyvisible --classname voduvi | wc -l; }
windows_before=$(visible_windows)
xdotool key alt+space
wait_for test "$(visible_windows)" -gt "$windows_before" || fail "Alt+Space opened no system menu"
xdotool key Up Return
wait_for about_shown || fail "Alt+Space and the about entry showed no about message"
about=$(about_shown | head -1)
xdotool windowactivate --sync "$about" 2>/dev/null || true
xdotool key Return
wait_for sh -c '! xdotool search --onlyvisible --name "^О программе Voduvi\.\.\.$"' || fail "the about message stayed open"
echo "the system menu's about entry showed the about message"

# "Помощь" on the menu bar, then its second item "О программе..." shows the about window; its
# focused button "Закрыть" closes it.
about_window() { xdotool search --onlyvisible --name '^О программе Voduvi$'; }
xdotool windowactivate --sync "$window"
xdotool mousemove --window "$window" 70 10 click 1
xdotool key Down Down Return
wait_for about_window || fail "Помощь > О программе... showed no about window"
xdotool windowactivate --sync "$(about_window | head -1)" 2>/dev/null || true
xdotool key space
wait_for sh -c '! xdotool search --onlyvisible --name "^О программе Voduvi$"' || fail "Закрыть left the about window open"
echo "the Help menu opened the about window and Закрыть closed it"

# In the decryption mode: a Base64 file broken by a lone LF comes in with CR LF, decodes, and the
# saved result is the original text exactly.
printf 'TGluZSBvbmUN\nCkxpbmUgdHdv' >"$workdir/source file.vuz"
expected_saved=$'Line one\r\nLine two'
# The file dialogs start with the focus in their file name field: type the full path and Enter.
answer_dialog() {
    local title=$1 path=$2
    wait_for xdotool search --onlyvisible --name "^$title\$" || fail "no dialog \"$title\" appeared"
    xdotool windowactivate --sync "$(xdotool search --onlyvisible --name "^$title\$" | head -1)"
    xdotool key ctrl+a
    xdotool type --delay 10 "$path"
    xdotool key Return
    dialog_gone() { ! xdotool search --onlyvisible --name "^$title\$"; }
    wait_for dialog_gone || fail "dialog \"$title\" stayed open"
}
xdotool windowactivate --sync "$window"
xdotool key ctrl+o
answer_dialog 'Открыть зашифрованный файл' "$workdir/source file.vuz"
xdotool windowactivate --sync "$window"
xdotool mousemove --window "$window" 150 100 click 1
xdotool key Tab space
# The output-ready flag is set, so Ctrl+S offers the save dialog at once.
xdotool mousemove --window "$window" 150 200 click 1
xdotool key ctrl+s
answer_dialog 'Сохранить расшифрованный текст' "$workdir/result.txt"
saved() { printf %s "$expected_saved" | cmp -s - "$workdir/result.txt"; }
wait_for saved || fail "saved \"$(cat "$workdir/result.txt" 2>/dev/null)\", expected \"$expected_saved\""
kill -0 $voduvi_pid || fail "voduvi is gone"
echo "voduvi opened, decoded and saved a file"

# Another layout: the caption follows within a second.
setxkbmap -layout ru,us
wait_for xdotool search --onlyvisible --name '^Voduvi - Ru$' || fail "the caption did not follow the layout to Ru"
echo "the caption follows the keyboard layout"
kill -0 $voduvi_pid || fail "voduvi is gone"

left=$(find "$workdir/config" -mindepth 1)
[[ -z "$left" ]] || fail "the run left state in the configuration folder: $left"
echo "the configuration folder is as it was"
