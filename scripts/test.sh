#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, checks the layout of the code and that its layers depend one way, builds
# with warnings as errors and runs every test; then the unit tests on a build with clang, the codec
# and command-line tests on a build without the SIMD fast paths, every test again under
# AddressSanitizer and UndefinedBehaviorSanitizer, fuzzes every coder a while, and builds the Debian
# package, installs it, runs it and removes it again.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

echo "== Code layout (clang-format) and one-way layers"
scripts/check-format.sh
scripts/check-layers.sh

echo "== Tests"
VODUVI_BUILD_DIR=build-test scripts/build.sh -DVODUVI_WERROR=ON
(cd build-test && ctest --output-on-failure -j2)

echo "== Unit tests built with clang"
CC=clang-14 CXX=clang++-14 VODUVI_BUILD_DIR=build-clang scripts/build.sh -DVODUVI_WERROR=ON -DVODUVI_BENCHMARKS=OFF
(cd build-clang && ctest --output-on-failure -j2 -L unit)

echo "== Codec and command-line tests without the SIMD fast paths"
VODUVI_BUILD_DIR=build-scalar scripts/build.sh -DVODUVI_WERROR=ON -DVODUVI_SCALAR_ONLY=ON -DVODUVI_GUI=OFF \
    -DVODUVI_BENCHMARKS=OFF
(cd build-scalar && ctest --output-on-failure -j2 -L 'unit|cli')

echo "== Tests under AddressSanitizer and UndefinedBehaviorSanitizer"
VODUVI_BUILD_DIR=build-asan scripts/build.sh -DVODUVI_WERROR=ON -DVODUVI_SANITIZE=ON -DVODUVI_BENCHMARKS=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo
(cd build-asan && ctest --output-on-failure -j2)

echo "== Fuzzing"
scripts/fuzz.sh

echo "== The Debian package: build, lintian, install, run, remove"
scripts/check-package.sh
