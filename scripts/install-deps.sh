#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian packages Hytrace needs, in groups by what they are for.
#
#   scripts/install-deps.sh [GROUP...]          installs the missing packages of the groups (build if none)
#   scripts/install-deps.sh --list [GROUP...]   prints the packages of the groups, one a line
#
# Does nothing when all are there and downloads nothing but these packages. As root it installs them with
# apt-get; as any other user it names the missing packages and the one apt-get command that installs
# them, and ends with exit code 1 (no sudo: it may not be there, or not be allowed).
# A group is a line of the table below: add one with its packages, and name it where it is used
# (Makefile).
set -euo pipefail

group_packages() {
  case "$1" in
    # make build, make install, make package: the compiler, CMake, Qt's and CUPS's headers
    build) echo cmake ninja-build g++ make qt6-base-dev libcups2-dev ;;
    # what the installed program needs at run time beyond the libraries it links: the faces that stand
    # in for "ＭＳ ゴシック" and "ＭＳ 明朝", Qt's own texts in Japanese, the print system's library
    run) echo fonts-ipafont-gothic fonts-ipafont-mincho qt6-translations-l10n libcups2 ;;
    # make package: the Debian way of building the package
    package) echo debhelper dpkg-dev file ;;
    # make test: headless windows and looking at them and at pages, the printer tests' CUPS queue, the
    # checks of the package, the menu entry, the file types, the metainfo and the manual pages
    test) echo xvfb xauth xdotool poppler-utils fonts-ipafont fonts-ipaexfont \
            cups printer-driver-cups-pdf \
            lintian desktop-file-utils shared-mime-info xdg-utils libfile-mimeinfo-perl libglib2.0-bin appstream \
            man-db groff-base ;;
    # make fuzz: clang's libFuzzer
    fuzz) echo clang libfuzzer-14-dev ;;
    # make lint, make format: the formatter and clang-tidy, version 14 as CI has them (another version
    # formats otherwise)
    lint) echo clang-format-14 clang-tidy-14 ;;
    # make bench: timings and peak memory
    bench) echo hyperfine time ;;
    # make screenshots: the pictures of README.md from the real program
    screenshots) echo xvfb xauth xdotool openbox imagemagick ;;
    # make windows, windows-installer, windows-test: MinGW-w64 with posix threads; Debian's Qt source
    # package unpacked with dpkg-source and built with the host's Qt tools (moc, rcc, uic), with Qt's
    # Japanese texts; Wine to run the programs and tests, an X server for their windows and xdotool to close
    # one; NSIS for the installer; the IPA faces for the pages under Wine; pdftotext to compare the pages
    # with the Linux build's
    windows) echo cmake ninja-build make dpkg-dev g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix \
               qt6-base-dev qt6-base-dev-tools qt6-translations-l10n \
               wine wine64 xvfb xauth xdotool nsis fonts-ipafont poppler-utils ;;
    *) echo "install-deps.sh: 不明なグループです: $1 (build, run, package, test, lint, fuzz, bench, screenshots, windows)" >&2
       return 1 ;;
  esac
}

list=false
if [ "${1:-}" = "--list" ]; then list=true; shift; fi
groups=("$@")
[ ${#groups[@]} -gt 0 ] || groups=(build)

packages=()
for g in "${groups[@]}"; do
  group_packages "$g" >/dev/null || exit 2
  read -r -a more <<<"$(group_packages "$g")"
  packages+=("${more[@]}")
done

if $list; then
  [ ${#packages[@]} -eq 0 ] || printf '%s\n' "${packages[@]}"
  exit 0
fi

missing=()
for p in "${packages[@]}"; do
  if [ "$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null)" != installed ]; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  {
    echo "Hytrace の ${groups[*]} に必要なパッケージがありません: ${missing[*]}"
    echo "root で次のコマンドを実行してから、もう一度試してください:"
    echo "  apt-get install ${missing[*]}"
  } >&2
  exit 1
fi
echo "インストールします: ${missing[*]}"
env DEBIAN_FRONTEND=noninteractive apt-get update -q
env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
