#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# End to end: the built voduvi in a real X server (Xvfb) with a window manager (openbox), driven
# by xdotool as a person would: type into the upper field, press Process, copy the lower field and
# read it back through the clipboard; then open a file through the open dialog, press Process and save
# the result with Ctrl+S, and compare the saved bytes.
set -euo pipefail

voduvi=$(realpath "$1")
if [[ -z "${VODUVI_E2E_INSIDE:-}" ]]; then
    export VODUVI_E2E_INSIDE=1
    exec xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96" "$0" "$voduvi"
fi

fail() {
    echo "FAIL: $*" >&2
    cat "$workdir/voduvi.log" >&2
    exit 1
}

# Polls a condition for up to ten seconds.
wait_for() {
    for _ in $(seq 100); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

workdir=$(mktemp -d)
openbox --sm-disable >"$workdir/openbox.log" 2>&1 &
openbox_pid=$!
voduvi_pid=
trap 'kill $voduvi_pid $openbox_pid 2>/dev/null || true; rm -rf "$workdir"' EXIT

# The program starts only once the window manager runs, or its window may never be managed.
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }
wait_for wm_ready || fail "openbox did not start"
"$voduvi" >"$workdir/voduvi.log" 2>&1 &
voduvi_pid=$!
# First the mode chooser: check "Шифрование" (the focus starts there) and press "Начать работу".
wait_for xdotool search --onlyvisible --name '^Выберите режим работы$' || fail "no mode chooser appeared"
chooser=$(xdotool search --onlyvisible --name '^Выберите режим работы$' | head -1)
main_window_shown() { xdotool search --onlyvisible --name '^Voduvi$'; }
# Keys that arrive before the chooser has given its first control the focus are lost: try again.
for _ in 1 2 3 4 5; do
    main_window_shown >/dev/null && break
    xdotool windowactivate --sync "$chooser" 2>/dev/null || true
    xdotool key space Tab Tab space
    wait_for main_window_shown
done
main_window_shown >/dev/null || fail "no window \"Voduvi\" appeared"
window=$(xdotool search --onlyvisible --name '^Voduvi$' | head -1)
xdotool windowactivate --sync "$window"

# The upper field sits at 6,39 (330 x 98) in the client area under the menu bar; the lower one
# at 6,141. A click into each lands inside whatever the menu bar's height.
xdotool mousemove --window "$window" 150 100 click 1
xdotool type --delay 20 'Hello, Voduvi!'
# From the upper field, Tab reaches the Process button.
xdotool key Tab space
xdotool mousemove --window "$window" 150 200 click 1
xdotool key ctrl+a ctrl+c

expected='SGVsbG8sIFZvZHV2aSE='
clipboard() { xclip -o -selection clipboard 2>/dev/null; }
wait_for test "$(clipboard)" = "$expected" || fail "lower field holds \"$(clipboard)\", expected \"$expected\""
kill -0 $voduvi_pid || fail "voduvi is gone"
echo "voduvi encoded the typed text: $expected"

# A file with lone LF line breaks comes in with CR LF, and the saved result is its Base64 exactly.
printf 'Line one\nLine two' >"$workdir/source file.txt"
expected_saved=$(printf 'Line one\r\nLine two' | base64 -w0)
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
answer_dialog 'Открыть файл' "$workdir/source file.txt"
xdotool windowactivate --sync "$window"
xdotool mousemove --window "$window" 150 100 click 1
xdotool key Tab space
# After Process the output-ready flag is set, so Ctrl+S offers the save dialog at once.
xdotool mousemove --window "$window" 150 200 click 1
xdotool key ctrl+s
answer_dialog 'Сохранить зашифрованный текст' "$workdir/result.vuz"
saved() { printf %s "$expected_saved" | cmp -s - "$workdir/result.vuz"; }
wait_for saved || fail "saved \"$(cat "$workdir/result.vuz" 2>/dev/null)\", expected \"$expected_saved\""
kill -0 $voduvi_pid || fail "voduvi is gone"
echo "voduvi saved the encoded file: $expected_saved"
