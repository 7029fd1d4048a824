#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# voduvi-cli's whole process beside cat of the same input, Base64 both ways, file to file, in one
# run with the rounds interleaved, so that other work on the machine weighs on both alike. Prints the
# median wall time of each and the ratio voduvi-cli / cat. Needs python3 and a build (BUILD, build/
# unless given; scripts/build.sh makes it).
#   bench/cli_vs_cat.sh [MIB] [ROUNDS]   64 MiB and 11 rounds unless given
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/make_bench_file" $((${1:-64} << 20)) >"$work/plain"
"$build/cli/voduvi-cli" encode base64 "$work/plain" >"$work/base64"
python3 - "$build/cli/voduvi-cli" "$work" "${2:-11}" <<'PY'
import statistics, subprocess, sys, time
cli, work, rounds = sys.argv[1], sys.argv[2], int(sys.argv[3])
runs = {
    "encode": ([cli, "encode", "base64", f"{work}/plain"], ["cat", f"{work}/plain"]),
    "decode": ([cli, "decode", "base64", f"{work}/base64"], ["cat", f"{work}/base64"]),
}
times = {(name, tool): [] for name in runs for tool in (0, 1)}
for _ in range(rounds):
    for name, commands in runs.items():
        for tool, command in enumerate(commands):
            with open(f"{work}/out", "wb") as out:  # truncated each time, as a shell's > does
                start = time.perf_counter()
                subprocess.run(command, stdout=out, check=True)
                times[(name, tool)].append(time.perf_counter() - start)
print(f"| Base64, file to file, medians of {rounds} | voduvi-cli [ms] | cat of its input [ms] | ratio |")
print("|---|---:|---:|---:|")
for name in runs:
    ours, cat = (statistics.median(times[(name, tool)]) for tool in (0, 1))
    print(f"| {name} | {ours * 1e3:.1f} | {cat * 1e3:.1f} | {ours / cat:.2f} |")
PY
