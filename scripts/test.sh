#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds with warnings as errors, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
VODUVI_BUILD_DIR=build-test scripts/build.sh -DVODUVI_WERROR=ON
cd build-test
ctest --output-on-failure -j2
