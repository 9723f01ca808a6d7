#!/usr/bin/env bash
# Installs the Debian packages that Hytrace's build and tests need. Does nothing when all are there;
# downloads nothing but these packages.
#   scripts/install-deps.sh            the Linux build, its tests, fuzzing and benchmarks
#   scripts/install-deps.sh windows    the Windows build (make windows, windows-test, windows-installer)
set -euo pipefail

PACKAGES=(
  # build
  cmake ninja-build g++ make qt6-base-dev qt6-translations-l10n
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

# windows: MinGW-w64 with posix threads, Debian's Qt source package unpacked with dpkg-source and built
# with the host's Qt tools (moc, rcc, uic) and Qt's Japanese texts; Wine to run the tests, an X server for
# the program's window and xdotool to close it; NSIS for the installer; IPA fonts for the pages under Wine;
# pdftotext to compare the pages with the Linux build's.
WINDOWS_PACKAGES=(
  cmake ninja-build make dpkg-dev
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n
  wine wine64 xvfb xauth xdotool nsis fonts-ipafont poppler-utils
)
if [ "${1:-}" = windows ]; then PACKAGES=("${WINDOWS_PACKAGES[@]}"); fi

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
