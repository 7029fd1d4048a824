#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The command line of voduvi: --help and --version answer on standard output with exit 0 and no
# display at all; wrong arguments are a usage error on standard error with exit 2, checked once Qt
# has taken its own options (so those cases run on Qt's offscreen platform), before any window.
set -euo pipefail

voduvi=$(realpath "$1")
version=$2
workdir=$(mktemp -d)
trap 'rm -rf "$workdir"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Runs voduvi with the given arguments; sets status, and out and err to its two streams.
run() {
    status=0
    "$@" >"$workdir/out" 2>"$workdir/err" || status=$?
    out=$(cat "$workdir/out")
    err=$(cat "$workdir/err")
}

no_display=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$voduvi")
offscreen=(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen "$voduvi")

# arguments | expected standard output (a prefix, or the whole of it for --version)
answers=(
    "--help|Usage: voduvi [--codepage NAME] [--base64 NAME] [--headers] [FILE]"
    "--version|voduvi $version"
    "letter.txt --help|Usage: voduvi [--codepage NAME] [--base64 NAME] [--headers] [FILE]"
    "--bogus --version|voduvi $version"
)
for case in "${answers[@]}"; do
    IFS='|' read -r args expected <<<"$case"
    read -ra argv <<<"$args"
    run "${no_display[@]}" "${argv[@]}"
    [[ $status -eq 0 ]] || fail "voduvi $args: exit $status, not 0 ($err)"
    [[ -z $err ]] || fail "voduvi $args wrote to standard error: $err"
    if [[ $args == *--version* ]]; then
        [[ $out == "$expected" ]] || fail "voduvi $args printed \"$out\", not \"$expected\""
    else
        [[ $out == "$expected"* ]] || fail "voduvi $args printed \"$out\""
    fi
done
echo "--help and --version answer without a display"

# arguments | the line on standard error that names the fault (Qt may warn beside it)
usage_errors=(
    "--bogus|voduvi: unknown option \"--bogus\""
    "-x letter.txt|voduvi: unknown option \"-x\""
    "-|voduvi: unknown option \"-\""
    "one.txt two.txt|voduvi: only one FILE can be opened"
    "-style Fusion --bogus|voduvi: unknown option \"--bogus\""
    "-- -x --bogus|voduvi: only one FILE can be opened"
    "letter.txt --codepage|voduvi: option \"--codepage\" needs a code page name"
    "--base64|voduvi: option \"--base64\" needs a Base64 variant name"
)
for case in "${usage_errors[@]}"; do
    IFS='|' read -r args expected <<<"$case"
    read -ra argv <<<"$args"
    run "${offscreen[@]}" "${argv[@]}"
    [[ $status -eq 2 ]] || fail "voduvi $args: exit $status, not 2"
    [[ -z $out ]] || fail "voduvi $args wrote to standard output: $out"
    grep -qxF "$expected" <<<"$err" || fail "voduvi $args: \"$err\", not \"$expected\""
    grep -q '^Usage: voduvi \[--codepage NAME\] \[--base64 NAME\] \[--headers\] \[FILE\]$' <<<"$err" || fail "voduvi $args printed no usage"
done
echo "wrong arguments: a usage error, exit 2"

# A Base64 variant that is none of the five: a clear error on standard error, exit 1, no window.
run "${offscreen[@]}" --base64 base32 letter.txt
[[ $status -eq 1 ]] || fail "voduvi --base64 base32: exit $status, not 1"
expected='voduvi: unknown Base64 variant "base32" (mime, mime76, pem, url or url-padded)'
grep -qxF "$expected" <<<"$err" || fail "voduvi --base64 base32: \"$err\", not \"$expected\""
echo "an unknown Base64 variant: exit 1, named"
