#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Compares voduvi-cli with the usual tools side by side (coreutils base64, sharutils uuencode and
# uudecode, qprint) on the benchmarks' text, and reports voduvi-cli's peak memory for every
# operation, input from a file and from a pipe. Needs hyperfine, qprint, sharutils and GNU time
# (apt-get install hyperfine qprint sharutils time) and a build in build/ (scripts/build.sh).
#   bench/cli_compare.sh [MIB]   the text's size, 64 MiB unless given
#   bench/cli_compare.sh --past-2gib   one real run of every method on 2.1 GiB, checked by round trip
set -euo pipefail
cd "$(dirname "$0")/.."
cli=build/cli/voduvi-cli
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [[ ${1:-} == --past-2gib ]]; then
    size=$(((1 << 31) + 100 * (1 << 20)))
    build/bench/make_bench_file "$size" >"$work/plain"
    printf 'TAILMARK' >>"$work/plain"
    for method in base64 uue xxe qp; do
        /usr/bin/time -f "$method encode: %e s, %M KiB" "$cli" encode "$method" "$work/plain" >"$work/coded"
        /usr/bin/time -f "$method decode: %e s, %M KiB" "$cli" decode "$method" "$work/coded" >"$work/back"
        cmp "$work/plain" "$work/back" && echo "$method: $(stat -c %s "$work/plain") bytes came back whole"
    done
    exit 0
fi

mib=${1:-64}
build/bench/make_bench_file $((mib << 20)) >"$work/plain"
for method in base64 uue xxe qp; do "$cli" encode "$method" "$work/plain" >"$work/$method"; done
uuencode "$work/plain" name >"$work/uuencoded"

echo "== Speed, output to a file (hyperfine)"
echo "| Command | Mean [ms] | Min [ms] | Max [ms] | Relative |"
echo "|:---|---:|---:|---:|---:|"
pair() {
    hyperfine -N --warmup 2 --runs 10 --export-markdown "$work/table" --output "$work/out" "$@" >/dev/null
    tail -n +3 "$work/table"
}
pair "$cli encode base64 $work/plain" "base64 -w0 $work/plain"
pair "$cli decode base64 $work/base64" "base64 -d $work/base64"
pair "$cli encode uue $work/plain" "uuencode $work/plain name"
pair "$cli decode uue $work/uue" "uudecode -o /dev/stdout $work/uuencoded"
pair "$cli encode qp $work/plain" "qprint -e $work/plain"
pair "$cli decode qp $work/qp" "qprint -d $work/qp"

echo "== Peak memory of voduvi-cli on $mib MiB (maximum resident size)"
for direction in encode decode; do
    for method in base64 uue xxe qp; do
        input=$work/plain
        [[ $direction == decode ]] && input=$work/$method
        file=$(/usr/bin/time -f %M "$cli" "$direction" "$method" "$input" 2>&1 >"$work/out")
        pipe=$( (cat "$input" | /usr/bin/time -f %M "$cli" "$direction" "$method" | cat >/dev/null) 2>&1)
        echo "$direction $method: file to file $((file / 1024)) MiB, pipe to pipe $((pipe / 1024)) MiB"
    done
done
