#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# bench/peerbench.sh's comparison again, with a cold cache before every timed call and the rows
# taking every place in turn (bench/PeerbenchCold.cpp says why), once for each instruction set the
# speed table compares. Builds beside ../shared/peers/peerbench.sh's own build, from the same
# sources, for measuring only; says it is skipped when they are not there.
#   bench/peerbench_cold.sh [MIB] [ROUNDS]   64 MiB and 16 rounds unless given
set -euo pipefail
cd "$(dirname "$0")/.."
src=$(pwd)
peers=$(cd .. && pwd)/shared/peers
if [[ ! -d $peers/aklomp-base64 || ! -f $peers/simdutf/simdutf.cpp ]]; then
    echo "peerbench_cold skipped: the peers' sources are not in $peers"
    exit 0
fi
out=${TMPDIR:-/tmp}/peerbench-cold
mkdir -p "$out/h"
cat >"$out/h/CMakeLists.txt" <<X
cmake_minimum_required(VERSION 3.22)
project(peerbench_cold C CXX)
set(CMAKE_CXX_STANDARD 20)
set(VODUVI_GUI OFF CACHE BOOL "" FORCE)
set(VODUVI_TESTS OFF CACHE BOOL "" FORCE)
set(VODUVI_BENCHMARKS OFF CACHE BOOL "" FORCE)
set(VODUVI_WERROR OFF CACHE BOOL "" FORCE)
set(BASE64_BUILD_CLI OFF CACHE BOOL "" FORCE)
set(BASE64_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(BASE64_WERROR OFF CACHE BOOL "" FORCE)
add_subdirectory($src voduvi)
add_subdirectory($peers/aklomp-base64 aklomp)
add_library(simdutf_single STATIC $peers/simdutf/simdutf.cpp)
target_include_directories(simdutf_single PUBLIC $peers/simdutf)
add_executable(peerbench_cold $src/bench/PeerbenchCold.cpp)
target_include_directories(peerbench_cold PRIVATE $src)
target_link_libraries(peerbench_cold PRIVATE voduvi_codecs base64 simdutf_single)
X
cmake -S "$out/h" -B "$out/b" -DCMAKE_BUILD_TYPE=Release >"$out/cmake.log" 2>&1 || { tail -20 "$out/cmake.log"; exit 1; }
cmake --build "$out/b" -j2 --target peerbench_cold >"$out/build.log" 2>&1 || { grep -m5 -A3 error "$out/build.log"; exit 1; }
for kernel in "" avx2 ssse3; do
    echo "== VODUVI_KERNEL=${kernel:-(unset)}"
    # simdutf pinned as peerbench.sh pins it; unset, it picks its own.
    case $kernel in
        avx2) VODUVI_KERNEL=$kernel SIMDUTF_FORCE_IMPLEMENTATION=haswell "$out/b/peerbench_cold" "$@" ;;
        ssse3) VODUVI_KERNEL=$kernel SIMDUTF_FORCE_IMPLEMENTATION=westmere "$out/b/peerbench_cold" "$@" ;;
        *) "$out/b/peerbench_cold" "$@" ;;
    esac
done
