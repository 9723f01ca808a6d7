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
mkdir -p "$tree"

# The project's files: in a git checkout the files git keeps or would keep (work not yet committed
# included, what it ignores left out), else everything but the build folders.
if git -C "$src" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$src" && git ls-files -z --cached --others --exclude-standard |
     while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
     xargs -0 cp --parents -P -t "$tree" --)
else
  tar -C "$src" --exclude='./build*' --exclude=./fuzz/out --exclude='./obj-*' -cf - . | tar -C "$tree" -xf -
fi

# ccache, when there, keeps a second build of the same tree short.
flags=""
if command -v ccache >/dev/null 2>&1; then flags="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"; fi
cd "$tree"
HYTRACE_CMAKE_FLAGS="$flags" \
  DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:-nocheck} parallel=${JOBS:-$(nproc)}" \
  dpkg-buildpackage --unsigned-source --unsigned-changes
