#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that Hytrace's build and tests need. Does nothing when all are there;
# downloads nothing but these packages.
set -euo pipefail

PACKAGES=(
  # build
  cmake ninja-build g++ make qt6-base-dev qt6-translations-l10n
  # the plot of the analysis details window (headers and the runtime library)
  qt6-charts-dev libqt6charts6
  # fonts for the Japanese windows and printed sheets
  fonts-ipafont fonts-ipaexfont
  # headless GUI tests, looking at windows and pages
  xvfb xauth xdotool poppler-utils
  # checking the installed menu entry
  desktop-file-utils
  # make package: CPack names the linked libraries' packages with dpkg-shlibdeps
  dpkg-dev file
  # fuzzing
  clang libfuzzer-14-dev
  # make bench: timings and peak memory
  hyperfine time
  # real printers in the tests
  cups printer-driver-cups-pdf libcups2-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
