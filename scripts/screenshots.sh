#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/screenshots.sh [BUILD]: the pictures of README.md and the metainfo, made by the real programs of
# the build (default build/) from examples/pumping.HYT, so that they show the program as it is:
#   docs/screenshots/main-window.png  the main window with the test open (hytrace FILE, under Xvfb)
#   docs/screenshots/data-sheet.png   its data sheet (hytrace-cli sheet, 150 dpi, scaled to half)
# Needs xvfb, xdotool, openbox and imagemagick (scripts/install-deps.sh screenshots); `make screenshots`.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
# The main window on a screen of its own: the script runs again on it (scripts/with-xvfb.sh).
if [ "${1:-}" != --on-screen ]; then exec "$src/scripts/with-xvfb.sh" --screen 1366x768x24 "$0" --on-screen "$@"; fi
shift
build=$(cd "${1:-$src/build}" && pwd)
out="$src/docs/screenshots"
example="$src/examples/pumping.HYT"
mkdir -p "$out"
scratch=$(mktemp -d)
pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  rm -rf "$scratch"
}
trap cleanup EXIT

# The data sheet as the program prints it.
"$build/bin/hytrace-cli" sheet "$example" -o "$scratch/sheet.png"
convert "$scratch/sheet.png" -resize 50% -strip "$out/data-sheet.png"

# The main window with a window manager for its frame. The program keeps its files (settings, item
# list) in a copy of its folder, so the build's own stay as they are.
openbox >/dev/null 2>&1 &
pids+=($!)
mkdir -p "$scratch/program"
cp "$build/bin/hytrace" "$build/bin/HYTreadme.txt" "$scratch/program/"
unset QT_QPA_PLATFORM
# Opened from its folder, as a file manager does: the caption shows the file's name.
(cd "$(dirname "$example")" && exec "$scratch/program/hytrace" "$(basename "$example")") >/dev/null 2>&1 &
pids+=($!)
window=$(timeout 30 xdotool search --sync --onlyvisible --name 'pumping\.HYT' | head -1)
[ -n "$window" ] || { echo "screenshots.sh: the main window did not appear" >&2; exit 1; }
sleep 2 # the first frame and the printer steps of the start-up
import -window "$window" -frame -strip "$out/main-window.png"
echo "written: $out/main-window.png $out/data-sheet.png"
