#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Configures and builds into build/ (or $VODUVI_BUILD_DIR). Extra arguments go to CMake. With
# VODUVI_BUILD_TARGETS ("voduvi voduvi-cli") only those targets are built; otherwise everything.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${VODUVI_BUILD_DIR:-build}
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
targets=()
for target in ${VODUVI_BUILD_TARGETS:-}; do targets+=(--target "$target"); done
cmake --build "$build_dir" -j2 "${targets[@]}"
