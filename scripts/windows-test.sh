#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# make windows-test: the tests of the Windows build under Wine (on a display of their own for the
# program's window), then hytrace-cli.exe compared with the Linux build on every test file.
#
#   scripts/windows-test.sh [WINDOWS_BUILD [LINUX_BUILD [JOBS]]]   (default build-windows, build, nproc)
set -uo pipefail
cd "$(dirname "$0")/.."
windows_build=$(realpath "${1:-build-windows}")
linux_build=$(realpath "${2:-build}")
jobs=${3:-$(nproc)}
export WINEPREFIX=$windows_build/wine WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe=d
status=0
(cd "$windows_build" && ctest --output-on-failure -j "$jobs") || status=1
scripts/windows-compare.sh "$linux_build/bin/hytrace-cli" "$windows_build/bin/hytrace-cli.exe" || status=1
wineserver -k 2>/dev/null
exit $status
