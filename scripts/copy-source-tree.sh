#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/copy-source-tree.sh DEST: the project's files copied into DEST (made when missing), for a build
# away from the work tree (scripts/build-package.sh, scripts/test-fresh-root.sh). In a git checkout the
# files git keeps or would keep (work not yet committed included, what it ignores left out), else
# everything but the build folders.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$1"
dest=$(cd "$1" && pwd)
if git -C "$src" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$src" && git ls-files -z --cached --others --exclude-standard |
     while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
     xargs -0 cp --parents -P -t "$dest" --)
else
  tar -C "$src" --exclude='./build*' --exclude=./fuzz/out --exclude='./obj-*' -cf - . | tar -C "$dest" -xf -
fi
