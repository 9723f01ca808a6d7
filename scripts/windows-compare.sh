#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs hytrace-cli of the Linux build and hytrace-cli.exe of the Windows build under Wine on the example
# test files and the test data files of tests/, and compares what they give: `analyze` and
# `analyze --details` byte for byte with their exit codes, the file `convert` writes byte for byte, and the
# text of the PDF `sheet` writes. Prints one line a difference and a closing count; exit 1 on any.
#
#   scripts/windows-compare.sh [LINUX_CLI [WINDOWS_CLI]]
#   (default build/bin/hytrace-cli and build-windows/bin/hytrace-cli.exe; WINEPREFIX as the caller sets it)
set -uo pipefail
cd "$(dirname "$0")/.."
linux_cli=$(realpath "${1:-build/bin/hytrace-cli}")
windows_cli=$(realpath "${2:-build-windows/bin/hytrace-cli.exe}")
export WINEDEBUG=${WINEDEBUG:--all}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

mapfile -t files < <(find examples tests -path tests/windows -prune -o -type f -iname '*.hyt' -print | sort)
passed=0
failed=0
check() { # NAME: compares $out/linux.* with $out/windows.*
  local name=$1 kind
  for kind in out code; do
    if ! cmp -s "$out/linux.$kind" "$out/windows.$kind"; then
      echo "DIFFERENT $name ($kind)"
      diff <(od -c "$out/linux.$kind") <(od -c "$out/windows.$kind") | head -6
      echo "  exit codes: Linux $(cat "$out/linux.code"), Windows $(cat "$out/windows.code")"
      [ -s "$out/windows.err" ] && sed 's/^/  windows: /' "$out/windows.err" | head -10
      failed=$((failed + 1))
      return
    fi
  done
  passed=$((passed + 1))
}
run_both() { # OUTPUT-NAME ARGS...: runs both programs, standard output and exit code into $out
  "$linux_cli" "$@" >"$out/linux.out" 2>/dev/null
  echo $? >"$out/linux.code"
  wine "$windows_cli" "$@" >"$out/windows.out" 2>"$out/windows.err"
  echo $? >"$out/windows.code"
}

for f in "${files[@]}"; do
  run_both analyze "$f"
  check "analyze $f"
  run_both analyze --details "$f"
  check "analyze --details $f"

  "$linux_cli" convert "$f" "$out/linux.hyt" >/dev/null 2>&1
  echo $? >"$out/linux.code"
  wine "$windows_cli" convert "$f" "$out/windows.hyt" >/dev/null 2>"$out/windows.err"
  echo $? >"$out/windows.code"
  cat "$out/linux.hyt" >"$out/linux.out" 2>/dev/null || : >"$out/linux.out"
  cat "$out/windows.hyt" >"$out/windows.out" 2>/dev/null || : >"$out/windows.out"
  rm -f "$out/linux.hyt" "$out/windows.hyt"
  check "convert $f"

  "$linux_cli" sheet "$f" -o "$out/linux.pdf" >/dev/null 2>&1
  echo $? >"$out/linux.code"
  wine "$windows_cli" sheet "$f" -o "$out/windows.pdf" >/dev/null 2>"$out/windows.err"
  echo $? >"$out/windows.code"
  for side in linux windows; do
    if [ -s "$out/$side.pdf" ]; then pdftotext -layout "$out/$side.pdf" "$out/$side.out"; else : >"$out/$side.out"; fi
    rm -f "$out/$side.pdf"
  done
  check "sheet $f (text of the PDF)"
done

# All the files at once, as a person runs it.
run_both analyze "${files[@]}" examples/missing.HYT
check "analyze of all ${#files[@]} files and a missing one"

echo "windows-compare: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
