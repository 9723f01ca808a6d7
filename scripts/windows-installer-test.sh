#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows installer as a user's machine takes it, under Wine in a Wine prefix of its own: installed
# silently (/S), the installed hytrace-cli.exe compared with the Linux build on every test file
# (scripts/windows-compare.sh), the main window of the installed hytrace.exe opened and closed, then
# uninstalled silently, leaving nothing of the program behind. Wants a display (scripts/with-xvfb.sh).
#
#   scripts/windows-installer-test.sh [WINDOWS_BUILD [LINUX_BUILD]]   (default build-windows, build)
set -euo pipefail
cd "$(dirname "$0")/.."
windows_build=$(realpath "${1:-build-windows}")
linux_build=$(realpath "${2:-build}")
installer=$(ls "$windows_build"/hytrace-*-win64-setup.exe | tail -1)
work=$(mktemp -d)
export WINEPREFIX=$work/wine WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe=d
cleanup() {
  wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "windows-installer-test: $*" >&2; exit 1; }

wineboot --init >/dev/null 2>&1
wineserver --wait
program="$WINEPREFIX/drive_c/Program Files/Hytrace"

echo "installing $(basename "$installer") silently"
wine "$installer" /S
wineserver --wait
for f in hytrace.exe hytrace-cli.exe hytrace-cli-pages.exe HYTreadme.txt Uninstall.exe Qt6Core.dll \
         platforms/qwindows.dll platforms/qminimal.dll translations/qtbase_ja.qm; do
  [ -f "$program/$f" ] || fail "not installed: $f"
done
[ -f "$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/簡易揚水試験 (Hytrace).lnk" ] ||
  fail "no start-menu entry"
wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Hytrace' >/dev/null 2>&1 ||
  fail "no uninstall entry"
# The association is left out unless chosen.
if wine reg query 'HKLM\Software\Classes\.HYT' >/dev/null 2>&1; then fail ".HYT associated without being chosen"; fi

scripts/windows-compare.sh "$linux_build/bin/hytrace-cli" "$program/hytrace-cli.exe"

# The installed program opens its main window and keeps its settings in the user's AppData\Local\Hytrace
# once it is closed (Alt+F4, as a person closes it).
wine "$program/hytrace.exe" >/dev/null 2>&1 &
# Only a window that is shown can take the focus: Wine may make the window before it maps it.
window=$(timeout 60 xdotool search --sync --onlyvisible --name '簡易揚水試験 - 新規データ' | head -1) ||
  fail "the installed program's main window did not open"
closed=false
for _ in 1 2 3 4 5; do
  if xdotool windowfocus --sync "$window" key --clearmodifiers alt+F4 2>/dev/null; then closed=true; break; fi
  sleep 1
done
$closed || fail "the installed program's main window took no keys"
wineserver --wait
settings="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Local/Hytrace/HYTSET.INI"
[ -f "$settings" ] || fail "no settings file in AppData\\Local\\Hytrace"
[ ! -f "$program/HYTSET.INI" ] || fail "the installed program wrote its settings beside itself"
echo "main window opened; settings in AppData\\Local\\Hytrace"

echo "uninstalling silently"
wine "$program/Uninstall.exe" /S
wineserver --wait
sleep 1
wineserver --wait
[ ! -e "$program" ] || fail "left behind: $(find "$program" | head -5)"
if wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Hytrace' >/dev/null 2>&1; then
  fail "the uninstall entry is still there"
fi
echo "windows-installer-test: 1 passed, 0 failed"
