#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package (scripts/package.sh) and checks it as a user would meet it: lintian
# (fails on errors), the AppStream and desktop-entry validators, the manual pages; then installs it
# with apt-get, runs both programs from /usr/bin (the desktop program's first window in a virtual X
# server), removes it with --purge and checks that nothing it installed is left.
#
# It installs into this very system, so it refuses to start when a voduvi package is installed
# already: that one is the user's, not this check's to replace or remove. Needs root (or sudo).
set -euo pipefail
cd "$(dirname "$0")/.."
as_root=()
[[ $(id -u) -eq 0 ]] || as_root=(sudo)

status=$(dpkg-query -W -f='${db:Status-Status}' voduvi 2>/dev/null || true)
if [[ -n "$status" && "$status" != not-installed ]]; then
    echo "check-package: a voduvi package is installed here already ($status); this check installs" \
        "and removes its own, so it leaves yours alone and stops. Remove it first" \
        "(apt-get remove --purge voduvi) to run the check." >&2
    exit 1
fi

workdir=$(mktemp -d)
installed_by_us=
cleanup() {
    [[ -n "$installed_by_us" ]] && "${as_root[@]}" apt-get remove --purge -y -qq voduvi >/dev/null 2>&1
    rm -rf "$workdir"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

echo "-- Building the package"
deb=$(scripts/package.sh | tail -1)
version=$(dpkg-deb -f "$deb" Version)
echo "$deb: $(stat -c %s "$deb") bytes, Installed-Size $(dpkg-deb -f "$deb" Installed-Size) KiB"
echo "Depends: $(dpkg-deb -f "$deb" Depends)"
echo "Recommends: $(dpkg-deb -f "$deb" Recommends)"

echo "-- lintian"
# Lintian warns on every run as root; that line is not about the package.
lintian --display-info --color never "$deb" 2>&1 | grep -v '^running with root privileges' |
    tee "$workdir/lintian.txt" || true
! grep -q '^E:' "$workdir/lintian.txt" || fail "lintian reports errors"

echo "-- AppStream metadata"
dpkg-deb -x "$deb" "$workdir/contents"
metainfo=("$workdir"/contents/usr/share/metainfo/*.metainfo.xml)
appstreamcli validate --no-net "${metainfo[@]}"
grep -q "<release version=\"$version\"" "${metainfo[@]}" || fail "the metainfo has no release $version"
[[ "$(zcat "$workdir/contents/usr/share/doc/voduvi/changelog.gz" | head -1)" == "voduvi ($version) "* ]] ||
    fail "the changelog does not start with version $version"

# The paths that exist before the install: the removal must leave exactly these.
dpkg-deb --fsys-tarfile "$deb" | tar -t | sed 's|^\./|/|; s|/$||; /^$/d' >"$workdir/paths.txt"
while read -r path; do
    [[ -e "$path" ]] && echo "$path"
done <"$workdir/paths.txt" >"$workdir/existing-before.txt"

echo "-- Installing with apt-get"
installed_by_us=1
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -q "$deb" >"$workdir/apt.log" 2>&1 ||
    { cat "$workdir/apt.log" >&2; fail "apt-get could not install $deb"; }
dpkg -L voduvi >"$workdir/installed.txt"

echo "-- The installed files"
desktop-file-validate /usr/share/applications/voduvi.desktop
for page in /usr/share/man/man1/voduvi.1.gz /usr/share/man/man1/voduvi-cli.1.gz; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
    [[ -z "$warnings" ]] || fail "man reports for $page: $warnings"
done

echo "-- Running the installed programs"
[[ "$(/usr/bin/voduvi --version)" == "voduvi $version" ]] || fail "voduvi --version: $(/usr/bin/voduvi --version)"
# Bytes of every value, NUL and CR LF among them, through encode and back.
head -c 4096 /dev/urandom >"$workdir/input.bin"
for method in base64 uue xxe qp; do
    /usr/bin/voduvi-cli encode "$method" "$workdir/input.bin" >"$workdir/encoded"
    /usr/bin/voduvi-cli decode "$method" "$workdir/encoded" >"$workdir/decoded"
    cmp -s "$workdir/input.bin" "$workdir/decoded" || fail "voduvi-cli $method did not give the input back"
done
echo "voduvi $version runs; voduvi-cli round trips base64, uue, xxe and qp"

# The desktop program as a person starts it: its first window, the mode chooser, shows.
xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96" bash -c '
    set -euo pipefail
    workdir=$1
    source tests/e2e/harness.sh
    /usr/bin/voduvi >"$workdir/voduvi.log" 2>&1 &
    voduvi_pid=$!
    wait_for chooser_shown || fail "the installed voduvi showed no mode chooser"
    kill "$voduvi_pid"' _ "$workdir"
echo "the installed voduvi shows its mode chooser"

echo "-- Removing with apt-get --purge"
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get remove --purge -y -q voduvi >"$workdir/apt.log" 2>&1 ||
    { cat "$workdir/apt.log" >&2; fail "apt-get could not remove voduvi"; }
installed_by_us=
left=()
while read -r path; do
    [[ -e "$path" ]] && ! grep -qxF "$path" "$workdir/existing-before.txt" && left+=("$path")
done <"$workdir/installed.txt"
[[ ${#left[@]} -eq 0 ]] || fail "left behind after removal: ${left[*]}"
echo "removed: none of the $(wc -l <"$workdir/installed.txt") paths it installed is left"
echo "-- The package checks passed"
