#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# End to end: "voduvi FILE", as a file manager's "Open with" runs it, opens FILE into the upper
# field once the work mode is chosen, with CR LF line breaks as a drop gives; the saved upper field
# is compared byte for byte. A FILE that cannot be opened gives a drop's error report: a box titled
# "Voduvi" over the main window, which stays. Under Xvfb with openbox as it comes.
set -euo pipefail

voduvi=$(realpath "$1")
source "$(dirname "$0")/harness.sh"
run_inside_xvfb "-screen 0 1024x768x24 -dpi 96" -- "$voduvi"
workdir=$(mktemp -d)

start_openbox

error_box() { xdotool search --onlyvisible --name '^Voduvi$'; }

# Starts voduvi with the given arguments and chooses "Шифрование" in the mode chooser with the
# mouse, then "Начать работу"; sets window to the main window. The chooser's client area (231 x 70)
# sits at the bottom inside a one-pixel border, under the caption strip it draws itself.
start_in_encryption_mode() {
    "$voduvi" "$@" >"$workdir/voduvi.log" 2>&1 &
    voduvi_pid=$!
    wait_for chooser_shown || fail "no mode chooser appeared"
    error_box >/dev/null && fail "an error box showed before the mode was chosen"
    choose_mode encryption
    wait_for main_window_shown || fail "no main window appeared after \"Начать работу\""
    window=$(main_window_shown | head -1)
}

quit_voduvi() {
    xdotool windowactivate --sync "$window" key alt+F4
    wait "$voduvi_pid" || fail "voduvi ended with exit $?"
    voduvi_pid=
}

# Lone LF, CR LF and Windows-1251 letters ("Привет"), in a file whose name has a space and Cyrillic.
source_file="$workdir/письмо один.txt"
printf 'Line one\nLine two\r\n\317\360\350\342\345\362\n' >"$source_file"
expected=$'Line one\r\nLine two\r\n\317\360\350\342\345\362\r\n'

start_in_encryption_mode "$source_file"
# Ctrl+I saves the upper field: its bytes exactly. The save dialog starts with the focus in its
# file name field.
xdotool windowactivate --sync "$window" key ctrl+i
title='Сохранить исходный текст'
wait_for xdotool search --onlyvisible --name "^$title\$" || fail "no dialog \"$title\" appeared"
xdotool windowactivate --sync "$(xdotool search --onlyvisible --name "^$title\$" | head -1)"
xdotool key ctrl+a
xdotool type --delay 10 "$workdir/upper.txt"
xdotool key Return
saved() { printf %s "$expected" | cmp -s - "$workdir/upper.txt"; }
wait_for saved || fail "the upper field held \"$(od -c "$workdir/upper.txt" 2>/dev/null)\""
quit_voduvi
echo "voduvi FILE opened the file into the upper field, with CR LF line breaks"

# A missing file: the error report appears only after the mode is chosen, over the main window;
# Return presses its OK.
start_in_encryption_mode "$workdir/missing.txt"
wait_for error_box || fail "no error box titled \"Voduvi\" appeared"
xdotool windowactivate --sync "$(error_box | head -1)" key Return
wait_for sh -c '! xdotool search --onlyvisible --name "^Voduvi$"' || fail "the error box stayed open"
main_window_shown >/dev/null || fail "the main window closed with the error box"
kill -0 "$voduvi_pid" || fail "voduvi is gone"
quit_voduvi
echo "voduvi with a missing FILE reported it as a drop does, and went on"
