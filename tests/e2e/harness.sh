# SPDX-License-Identifier: MIT
# Shared by the end-to-end scripts (sourced): waiting for what a person would wait to see. The
# script sets workdir, where voduvi.log holds the program's output.

# The exit status of a run whose virtual X server could not be reached.
readonly kDisplayUnreachable=75

# Runs the calling script again inside a virtual X server started with the given server options,
# under the wrapper commands that come before "--", with the script arguments after it, and exits
# with its status; returns at once when the script already runs there. When servers come and go
# back to back, xvfb-run -a now and then hands over a display that nobody can open; such a run
# ends with kDisplayUnreachable before it has done anything and is tried once more on a fresh server.
run_inside_xvfb() {
    [[ -n "${VODUVI_E2E_INSIDE:-}" ]] && return 0
    local server=$1 wrapper=() status
    shift
    while [[ $1 != -- ]]; do
        wrapper+=("$1")
        shift
    done
    shift
    export VODUVI_E2E_INSIDE=1
    for attempt in 1 2; do
        status=0
        # -noreset: a client that comes and goes before the window manager (xprop asking whether
        # the server answers) would otherwise reset the server under the next one to connect.
        xvfb-run -a -s "$server -noreset" "${wrapper[@]}" "$0" "$@" || status=$?
        [[ $status -eq $kDisplayUnreachable && $attempt -eq 1 ]] || exit "$status"
        echo "the virtual X server could not be reached; trying a fresh one" >&2
    done
}

# Ends the run with kDisplayUnreachable when the X server of DISPLAY does not answer.
require_display() {
    wait_seconds 5 xprop -root >/dev/null 2>&1 && return 0
    echo "the X server $DISPLAY does not answer" >&2
    exit "$kDisplayUnreachable"
}

# Reports a failure with the program's output, and ends the test.
fail() {
    echo "FAIL: $*" >&2
    cat "$workdir/voduvi.log" >&2 || true
    exit 1
}

# Polls a condition for up to the given number of seconds.
wait_seconds() {
    local seconds=$1
    shift
    for _ in $(seq $((seconds * 10))); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

# Polls a condition for up to ten seconds.
wait_for() { wait_seconds 10 "$@"; }

# Whether the window manager runs: programs started before it may never have their windows managed.
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }

# Starts openbox in the script's workdir (extra arguments go to it) and waits until it manages
# windows. On exit it ends openbox and the program (voduvi_pid, when set) and removes workdir.
start_openbox() {
    require_display
    openbox --sm-disable "$@" >"$workdir/openbox.log" 2>&1 &
    openbox_pid=$!
    voduvi_pid=
    trap 'kill $voduvi_pid $openbox_pid 2>/dev/null || true; rm -rf "$workdir"' EXIT
    # On a loaded machine (CI builds beside the tests) openbox may take a while.
    wait_seconds 30 wm_ready && return 0
    if grep -q 'Failed to open the display' "$workdir/openbox.log"; then
        echo "openbox could not open $DISPLAY" >&2
        exit "$kDisplayUnreachable"
    fi
    fail "openbox did not start: $(cat "$workdir/openbox.log")"
}

chooser_shown() { xdotool search --onlyvisible --name '^Выберите режим работы$'; }
main_window_shown() { xdotool search --onlyvisible --name '^Voduvi - (En|Ru)$'; }

# Picks a mode in the shown mode chooser with the mouse ("encryption" or "decryption") and clicks
# "Начать работу", at the given scale (1 unless told). The chooser has no frame of the window
# manager; its client area (231 x 70) sits at its bottom inside a one-pixel border, under the
# caption strip it draws itself.
choose_mode() {
    local mode=$1 scale=${2:-1} chooser WIDTH HEIGHT
    chooser=$(chooser_shown | head -1)
    eval "$(xdotool getwindowgeometry --shell "$chooser")"
    local top=$((HEIGHT - (1 + 70) * scale)) left=8
    [[ $mode == decryption ]] && left=112
    xdotool mousemove --window "$chooser" $(((1 + left + 8) * scale)) $((top + 16 * scale)) click 1
    xdotool mousemove --window "$chooser" $(((1 + 66 + 50) * scale)) $((top + 52 * scale)) click 1
}

# Starts weston as it comes (no weston.ini) with Xwayland inside the script's X server, and waits
# until both serve. Weston's x11 backend gives the session a seat (a keyboard and a pointer), which
# its headless backend lacks: without one, Xwayland gives no window the focus and aborts on the
# first pointer motion. Exports WAYLAND_DISPLAY and XDG_RUNTIME_DIR, sets xwayland_display and
# host_display (the X server under weston), and ends weston on exit as start_openbox does openbox.
start_weston() {
    require_display
    export XDG_RUNTIME_DIR="$workdir/runtime" WAYLAND_DISPLAY=wayland-voduvi
    mkdir -m 0700 "$XDG_RUNTIME_DIR"
    weston --backend=x11-backend.so --use-pixman --xwayland --socket="$WAYLAND_DISPLAY" --width=1024 \
        --height=768 --no-config --log="$workdir/weston.log" >"$workdir/weston.out" 2>&1 &
    weston_pid=$!
    voduvi_pid=
    trap 'kill $voduvi_pid $weston_pid 2>/dev/null || true; wait $weston_pid 2>/dev/null || true; rm -rf "$workdir"' EXIT
    wait_for grep -q 'xserver listening on display' "$workdir/weston.log" || fail "weston started no Xwayland"
    host_display=$DISPLAY
    xwayland_display=$(grep -o 'xserver listening on display :[0-9]*' "$workdir/weston.log" | grep -o ':[0-9]*$')
}

# In the decryption mode: types a Base64 text into the upper field, Tab reaches Process and Space
# presses it, and the lower field is copied and read back through the clipboard. The upper field
# sits at 6,39 (330 x 98) in the client area under the menu bar, the lower one at 6,141; a click
# into each lands inside whatever the menu bar's height.
decoded_text='Hello, Voduvi!'
decode_typed_text() {
    local window=$1
    xdotool windowactivate --sync "$window"
    xdotool mousemove --window "$window" 150 100 click 1
    xdotool type --delay 20 'SGVsbG8sIFZvZHV2aSE='
    xdotool key Tab space
    xdotool mousemove --window "$window" 150 200 click 1
    xdotool key ctrl+a ctrl+c
    clipboard() { xclip -o -selection clipboard 2>/dev/null; }
    wait_for test "$(clipboard)" = "$decoded_text" ||
        fail "lower field holds \"$(clipboard)\", expected \"$decoded_text\""
}
