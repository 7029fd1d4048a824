#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds the two programs (not the tests and benchmarks), and starts the
# desktop program. Without a display it runs the program in a virtual X server (xvfb-run), where it
# works but nobody sees it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
VODUVI_BUILD_TARGETS="voduvi voduvi-cli" scripts/build.sh
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    echo "No display: starting voduvi under xvfb-run (invisible; Ctrl+C ends it)." >&2
    exec xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96" build/app/voduvi "$@"
fi
exec build/app/voduvi "$@"
