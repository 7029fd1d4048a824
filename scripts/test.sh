#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds with warnings as errors and runs every test; then runs them all
# again under AddressSanitizer and UndefinedBehaviorSanitizer, and fuzzes every coder for a while.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

echo "== Tests"
VODUVI_BUILD_DIR=build-test scripts/build.sh -DVODUVI_WERROR=ON
(cd build-test && ctest --output-on-failure -j2)

echo "== Tests under AddressSanitizer and UndefinedBehaviorSanitizer"
VODUVI_BUILD_DIR=build-asan scripts/build.sh -DVODUVI_WERROR=ON -DVODUVI_SANITIZE=ON -DVODUVI_BENCHMARKS=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo
(cd build-asan && ctest --output-on-failure -j2)

echo "== Fuzzing"
scripts/fuzz.sh
