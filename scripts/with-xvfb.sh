#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# with-xvfb.sh [--screen WxHxD] COMMAND...: runs the command with DISPLAY set to an X server of its own
# (Xvfb on a free display, its screen 1280x800x24 unless given), which ends with it. Wine shows the
# Windows programs' windows there; scripts/screenshots.sh takes its pictures there.
set -uo pipefail
screen=1280x800x24
if [ "${1:-}" = --screen ]; then screen=$2; shift 2; fi
numbers=$(mktemp)
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$numbers" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 1 200); do
  [ -s "$numbers" ] && break
  sleep 0.05
done
display=$(head -1 "$numbers")
rm -f "$numbers"
if [ -z "$display" ]; then
  echo "with-xvfb: Xvfb did not start" >&2
  kill "$xvfb" 2>/dev/null
  exit 1
fi
DISPLAY=:$display "$@"
status=$?
kill "$xvfb" 2>/dev/null
wait "$xvfb" 2>/dev/null
exit $status
