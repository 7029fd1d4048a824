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

# Saves the upper field with Ctrl+I into the named file.
save_upper_field() {
    local title='Сохранить исходный текст' dialog
    xdotool windowactivate --sync "$window" key ctrl+i
    wait_for xdotool search --onlyvisible --name "^$title\$" || fail "no dialog \"$title\" appeared"
    dialog=$(xdotool search --onlyvisible --name "^$title\$" | head -1)
    xdotool windowactivate --sync "$dialog"
    xdotool key ctrl+a
    xdotool type --delay 10 "$1"
    xdotool key Return
}

# A FIFO that nobody writes yet: the window opens and waits for it; what a writer then sends comes
# into the upper field whole, its NUL bytes as any other byte.
mkfifo "$workdir/pipe"
start_in_encryption_mode "$workdir/pipe"
printf 'from a pipe\0 and\0on\n' >"$workdir/pipe"
printf 'from a pipe\0 and\0on\r\n' >"$workdir/expected"
save_upper_field "$workdir/upper-from-pipe.txt"
wait_for cmp -s "$workdir/expected" "$workdir/upper-from-pipe.txt" ||
    fail "the upper field held \"$(od -c "$workdir/upper-from-pipe.txt" 2>/dev/null)\""
quit_voduvi
echo "voduvi FIFO waited for its writer and took every byte, NULs included"

rss_kib() { awk '/^VmRSS/ { print $2 }' "/proc/$voduvi_pid/status"; }
# Whether voduvi holds the named file open.
holds_open() { ls -l "/proc/$voduvi_pid/fd" 2>/dev/null | grep -qF -- "-> $1"; }

# /dev/zero never ends: it is read up to what the field can hold (4 GiB, a second or two) and then
# reported, the field left empty and the memory given back. Waiting for the report, rather than
# racing Esc against it, keeps this the same on a fast machine and a loaded one.
start_in_encryption_mode /dev/zero
wait_seconds 120 error_box >/dev/null || fail "no error box after reading /dev/zero up to the limit"
xdotool windowactivate --sync "$(error_box | head -1)" key Return
wait_for sh -c '! xdotool search --onlyvisible --name "^Voduvi$"' || fail "the error box stayed open"
[[ $(rss_kib) -lt 1048576 ]] || fail "voduvi holds $(rss_kib) KiB after the limit"
# The mode chooser left the focus on "1 способ": a click puts it into the upper field.
xdotool windowactivate --sync "$window" mousemove --window "$window" 150 100 click 1
xdotool type --delay 20 "typed after"
save_upper_field "$workdir/upper-after-zero.txt"
wait_for test "$(cat "$workdir/upper-after-zero.txt" 2>/dev/null)" = "typed after" ||
    fail "the upper field held \"$(od -c "$workdir/upper-after-zero.txt" 2>/dev/null | head -3)\""
quit_voduvi
echo "voduvi /dev/zero read up to the field's limit, reported it and kept nothing of it"

# An input that never ends and never reaches the limit (a writer sending 1 MiB every 50 ms): the
# window answers while it is read, and Esc gives up at once, leaving the field empty and no error.
mkfifo "$workdir/endless"
# Its output is opened inside, so that a writer still waiting for a reader holds none of ours.
(exec >"$workdir/endless"; while :; do head -c 1048576 /dev/zero || exit 0; sleep 0.05; done) >/dev/null 2>&1 &
writer_pid=$!
start_in_encryption_mode "$workdir/endless"
wait_for holds_open "$workdir/endless" || fail "voduvi did not open the endless FIFO"
xdotool windowactivate --sync "$window" key Escape
wait_for sh -c "! ls -l /proc/$voduvi_pid/fd 2>/dev/null | grep -qF -- '-> $workdir/endless'" ||
    fail "voduvi still reads the endless FIFO after Esc"
kill "$writer_pid" 2>/dev/null || true
xdotool windowactivate --sync "$window" mousemove --window "$window" 150 100 click 1
xdotool type --delay 20 "typed after"
save_upper_field "$workdir/upper-after-endless.txt"
wait_for test "$(cat "$workdir/upper-after-endless.txt" 2>/dev/null)" = "typed after" ||
    fail "the upper field held \"$(od -c "$workdir/upper-after-endless.txt" 2>/dev/null | head -3)\""
error_box >/dev/null && fail "an error box showed after Esc"
quit_voduvi
echo "voduvi answered while reading an endless FIFO and Esc gave up"
