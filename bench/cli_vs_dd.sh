#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# voduvi-cli's whole process beside `dd bs=1M` of the same input (a plain read and write of the
# bytes through user space) and `cat` (which copies file to file inside the kernel), Base64 one line
# and in mail lines (76 characters and CR LF), both ways, to a file and to /dev/null, in one run with
# the rounds interleaved, so that other work on the machine weighs on all alike. Prints the median
# wall time of each and the ratios voduvi-cli / dd and voduvi-cli / cat. Needs python3 and a build
# (BUILD, build/ unless given; scripts/build.sh makes it).
#   bench/cli_vs_dd.sh [MIB] [ROUNDS]   64 MiB and 11 rounds unless given
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cli="$build/cli/voduvi-cli"
"$build/bench/make_bench_file" $((${1:-64} << 20)) >"$work/plain"
"$cli" encode base64 "$work/plain" >"$work/base64"
"$cli" encode base64 -w 76 "$work/plain" >"$work/mail"
python3 - "$cli" "$work" "${2:-11}" <<'PY'
import statistics, subprocess, sys, time
cli, work, rounds = sys.argv[1], sys.argv[2], int(sys.argv[3])
rows = {
    "encode": ("encode", "plain"),
    "decode": ("decode", "base64"),
    "decode mail lines": ("decode", "mail"),
}
tools = ("voduvi-cli", "dd", "cat")
def command(tool, direction, name):
    path = f"{work}/{name}"
    if tool == "voduvi-cli":
        return [cli, direction, "base64", path]
    if tool == "dd":
        return ["dd", f"if={path}", "bs=1M", "status=none"]
    return ["cat", path]
targets = {"to a file": f"{work}/out", "to /dev/null": "/dev/null"}
times = {}
for _ in range(rounds):
    for target, out_path in targets.items():
        for row, (direction, name) in rows.items():
            for tool in tools:
                with open(out_path, "wb") as out:  # truncated each time, as a shell's > does
                    start = time.perf_counter()
                    subprocess.run(command(tool, direction, name), stdout=out, check=True)
                    times.setdefault((target, row, tool), []).append(time.perf_counter() - start)
print(f"| Base64, medians of {rounds} | voduvi-cli [ms] | dd bs=1M [ms] | cat [ms] | / dd | / cat |")
print("|---|---:|---:|---:|---:|---:|")
for target in targets:
    for row in rows:
        ours, dd, cat = (statistics.median(times[(target, row, tool)]) for tool in tools)
        print(f"| {row}, {target} | {ours * 1e3:.1f} | {dd * 1e3:.1f} | {cat * 1e3:.1f} | {ours / dd:.2f} | {ours / cat:.2f} |")
PY
