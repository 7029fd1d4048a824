#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package of Voduvi (voduvi_VERSION_ARCH.deb) into build-package/ (or
# $VODUVI_PACKAGE_DIR) and prints its path on the last line. A Release build of the two programs
# only, for /usr, with Debian's hardening flags; the tests and benchmarks are left out.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${VODUVI_PACKAGE_DIR:-build-package}

# Debian's own flags for its packages (stack protector, fortified calls, read-only relocations,
# immediate binding), less their -g -O2: the Release build type keeps its -O3, and the package is
# stripped anyway.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
export DEB_CXXFLAGS_MAINT_STRIP="-g -O2"
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)

cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DVODUVI_TESTS=OFF -DVODUVI_BENCHMARKS=OFF \
    -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >/dev/null
cmake --build "$build_dir" -j2
rm -f "$build_dir"/voduvi_*.deb
(cd "$build_dir" && cpack -G DEB >/dev/null)
deb=("$build_dir"/voduvi_*.deb)
realpath "${deb[0]}"
