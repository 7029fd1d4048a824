#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages that building, running, testing and packaging Voduvi need. Quiet
# and quick when everything is already there; needs root (or sudo) only when something is missing.
set -euo pipefail

packages=(
    g++ cmake make pkg-config
    qt6-base-dev qt6-translations-l10n libgl-dev libjpeg62-turbo-dev libx11-dev
    libgtest-dev libbenchmark-dev clang-14 clang-format libclang-rt-14-dev
    xvfb xauth openbox xdotool xclip x11-xkb-utils imagemagick weston xwayland qt6-wayland
    dbus at-spi2-core python3-pyatspi
    fonts-dejavu-core fonts-dejavu-extra fonts-liberation2 fonts-wqy-microhei
    dpkg-dev lintian appstream desktop-file-utils man-db file
)

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
[[ $(id -u) -eq 0 ]] || as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
