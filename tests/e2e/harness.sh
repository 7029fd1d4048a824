# SPDX-License-Identifier: MIT
# Shared by the end-to-end scripts (sourced): waiting for what a person would wait to see. The
# script sets workdir, where voduvi.log holds the program's output.

# Reports a failure with the program's output, and ends the test.
fail() {
    echo "FAIL: $*" >&2
    cat "$workdir/voduvi.log" >&2 || true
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

# Whether the window manager runs: programs started before it may never have their windows managed.
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }

# Starts openbox in the script's workdir (extra arguments go to it) and waits until it manages
# windows. On exit it ends openbox and the program (voduvi_pid, when set) and removes workdir.
start_openbox() {
    openbox --sm-disable "$@" >"$workdir/openbox.log" 2>&1 &
    openbox_pid=$!
    voduvi_pid=
    trap 'kill $voduvi_pid $openbox_pid 2>/dev/null || true; rm -rf "$workdir"' EXIT
    wait_for wm_ready || fail "openbox did not start"
}

chooser_shown() { xdotool search --onlyvisible --name '^Выберите режим работы$'; }
main_window_shown() { xdotool search --onlyvisible --name '^Voduvi - (En|Ru)$'; }
