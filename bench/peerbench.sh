#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Base64 side by side with two of the fastest open-source Base64 libraries (aklomp/base64 and
# simdutf), in one process on the benchmarks' text: runs ../shared/peers/peerbench.sh, which is kept
# beside the project's folder for measuring only and builds them with our codecs, once for each
# instruction set the speed table compares: the fastest (VODUVI_KERNEL unset), avx2 and ssse3, each
# library pinned to it. Says it is skipped when that script is not there.
#   bench/peerbench.sh [MIB] [ROUNDS]   64 MiB and 9 rounds unless given
set -euo pipefail
cd "$(dirname "$0")/.."
peers=../shared/peers/peerbench.sh
if [[ ! -x $peers ]]; then
    echo "peerbench skipped: $(pwd)/$peers is not there"
    exit 0
fi
for kernel in "" avx2 ssse3; do
    echo "== VODUVI_KERNEL=${kernel:-(unset)}"
    VODUVI_KERNEL=$kernel "$peers" "$@"
done
