#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks, without changing anything, that every C++ file is laid out as .clang-format says; lists
# the files that are not. `clang-format -i FILE` lays one out.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
