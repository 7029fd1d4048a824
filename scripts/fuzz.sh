#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the libFuzzer targets with clang, AddressSanitizer and UndefinedBehaviorSanitizer, and runs
# each for VODUVI_FUZZ_SECONDS (default 30) from the seed corpus. Fails on the first finding.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${VODUVI_FUZZ_SECONDS:-30}
build_dir=${VODUVI_FUZZ_BUILD_DIR:-build-fuzz}

CC=clang-14 CXX=clang++-14 cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVODUVI_FUZZ=ON \
    -DVODUVI_SANITIZE=ON -DVODUVI_WERROR=ON >/dev/null
cmake --build "$build_dir" -j2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0
for fuzzer in "$build_dir"/fuzz/fuzz_*; do
    name=$(basename "$fuzzer")              # fuzz_encode_base64, fuzz_decode_uue, ...
    direction=${name#fuzz_}; direction=${direction%%_*}
    method=${name##*_}
    seeds=fuzz/corpus/encode
    [[ $direction == decode ]] && seeds=fuzz/corpus/decode-$method
    corpus="$work/$name"
    mkdir -p "$corpus"
    echo "== $name: ${seconds}s"
    # -timeout catches hangs; the artifacts land in the work folder and are printed on failure.
    if ! "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
        -artifact_prefix="$work/$name-" -print_final_stats=1 "$corpus" "$seeds" >"$work/$name.log" 2>&1; then
        tail -n 60 "$work/$name.log"
        echo "$name: FAILED"
        exit 1
    fi
    grep -E '^stat::(number_of_executed_units|peak_rss_mb)|cov: ' "$work/$name.log" | tail -n 3
    passed=$((passed + 1))
done
echo "fuzz: $passed passed, 0 failed"
