#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the libFuzzer targets with clang, AddressSanitizer and UndefinedBehaviorSanitizer, and runs
# each for VODUVI_FUZZ_SECONDS (default 30) from the seed corpus, with the kernels this processor
# prefers; then runs the quoted-printable targets again with their AVX2 kernel forced through
# VODUVI_KERNEL (at most 15 s each), where the processor has AVX2. Fails on the first finding.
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
# fuzz TARGET SECONDS [FAMILY]: one run; FAMILY, when given, is forced through VODUVI_KERNEL.
fuzz() {
    local fuzzer=$1 time=$2 family=${3:-}
    local name direction method seeds label corpus
    name=$(basename "$fuzzer")              # fuzz_encode_base64, fuzz_decode_uue, ...
    direction=${name#fuzz_}; direction=${direction%%_*}
    method=${name##*_}
    seeds=fuzz/corpus/encode
    [[ $direction == decode ]] && seeds=fuzz/corpus/decode-$method
    label=$name${family:+ (VODUVI_KERNEL=$family)}
    corpus="$work/$name"
    mkdir -p "$corpus"
    echo "== $label: ${time}s"
    # -timeout catches hangs; the artifacts land in the work folder and are printed on failure.
    if ! env ${family:+VODUVI_KERNEL=$family} "$fuzzer" -max_total_time="$time" -timeout=10 -rss_limit_mb=2048 \
        -max_len=65536 -artifact_prefix="$work/$name${family:+-$family}-" -print_final_stats=1 "$corpus" "$seeds" \
        >"$work/$name.log" 2>&1; then
        tail -n 60 "$work/$name.log"
        echo "$label: FAILED"
        exit 1
    fi
    grep -E '^stat::(number_of_executed_units|peak_rss_mb)|cov: ' "$work/$name.log" | tail -n 3
    passed=$((passed + 1))
}

for fuzzer in "$build_dir"/fuzz/fuzz_*; do
    fuzz "$fuzzer" "$seconds"
done

# Where the AVX-512 kernel runs, the runs above use it and never reach the AVX2 one.
if grep -qw avx2 /proc/cpuinfo; then
    for fuzzer in "$build_dir"/fuzz/fuzz_*_qp; do
        fuzz "$fuzzer" $((seconds < 15 ? seconds : 15)) avx2
    done
else
    echo "== quoted-printable with VODUVI_KERNEL=avx2: skipped, this processor has no AVX2"
fi
echo "fuzz: $passed passed, 0 failed"
