#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/build-package.sh OUT: the Debian package the Debian way (dpkg-buildpackage over debian/, with
# debhelper and CMake), built in a copy of the source tree, OUT/hytrace-VERSION, so that what
# dpkg-buildpackage writes beside the tree lands in OUT: hytrace_VERSION_ARCH.deb, the native source
# package, the .buildinfo and the .changes. `make package` and tests/package run it.
#
# DEB_BUILD_OPTIONS: nocheck unless given (make test runs the tests); JOBS: parallel jobs (all cores).
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$1"
out=$(cd "$1" && pwd)
version=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Version)
tree="$out/hytrace-$version"
rm -rf "$tree" "$out"/hytrace_"$version"* "$out"/hytrace-dbgsym_"$version"*
# The project's files (scripts/copy-source-tree.sh).
"$src/scripts/copy-source-tree.sh" "$tree"

# ccache, when there, keeps a second build of the same tree short.
flags=""
if command -v ccache >/dev/null 2>&1; then flags="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"; fi
cd "$tree"
HYTRACE_CMAKE_FLAGS="$flags" \
  DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:-nocheck} parallel=${JOBS:-$(nproc)}" \
  dpkg-buildpackage --unsigned-source --unsigned-changes
