#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/test-fresh-root.sh [ROOT]: Hytrace installed without root on a fresh Debian 12 system.
#
# Makes a new Debian 12 root in ROOT (default build/fresh-root) with debootstrap, from the mirror this
# machine's apt uses, and a plain user in it, without sudo. There the user runs make install
# PREFIX=$HOME/.local: it must stop and name the missing build packages and the one apt-get command;
# root installs exactly those, and the user's make install then builds, installs (stripped) and names the
# IPA fonts it misses; the installed programs run; make uninstall leaves nothing of Hytrace behind.
#
# Needs root and debootstrap, downloads some 400 MB of packages and takes minutes: not part of make test.
# Run it as `make fresh-root-test`.
set -euo pipefail
[ "$(id -u)" -eq 0 ] || { echo "test-fresh-root.sh: root で実行してください (debootstrap と chroot)" >&2; exit 2; }
command -v debootstrap >/dev/null || { echo "test-fresh-root.sh: debootstrap がありません: apt-get install debootstrap" >&2; exit 2; }

src=$(cd "$(dirname "$0")/.." && pwd)
root=${1:-$src/build/fresh-root}
jobs=${JOBS:-$(nproc)}
user=engineer
step() { printf '\n=== %s\n' "$*"; }
fail() { printf '\nFAILED: %s\n' "$*" >&2; exit 1; }

# The mirror this machine's apt takes Debian 12 from.
mirror=$(apt-get indextargets --format '$(REPO_URI) $(RELEASE)' | awk '$2 == "bookworm" { print $1; exit }')
[ -n "$mirror" ] || fail "apt の設定に bookworm のミラーがありません"

mounted=()
cleanup() {
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[i]}" 2>/dev/null || true; done
}
trap cleanup EXIT

step "debootstrap bookworm $root from $mirror"
rm -rf "$root"
mkdir -p "$root"
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$root.debootstrap.log" 2>&1 ||
  { tail -20 "$root.debootstrap.log"; fail debootstrap; }
for fs in proc sys dev dev/pts; do
  mount --bind "/$fs" "$root/$fs"
  mounted+=("$root/$fs")
done
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 "$@"; }
as_user() { in_root su - "$user" -c "$*"; }

step "a plain user with the source tree, no sudo"
in_root useradd -m -s /bin/bash "$user"
in_root sh -c 'command -v sudo' && fail "sudo is in the fresh root"
home="$root/home/$user"
"$src/scripts/copy-source-tree.sh" "$home/hytrace"
in_root chown -R "$user:$user" "/home/$user/hytrace"
in_root apt-get update -q >/dev/null
# make itself, to run make install with (without it, scripts/install-deps.sh build names the packages).
in_root apt-get install -y -q make >/dev/null

step "make install as the user, before the build packages are there"
set +e
as_user "cd hytrace && make install PREFIX=\$HOME/.local" >"$root.first.log" 2>&1
first=$?
set -e
cat "$root.first.log"
[ $first -ne 0 ] || fail "make install went on without the build packages"
command_line=$(grep -m1 '^  apt-get install ' "$root.first.log" | sed 's/^  //') ||
  fail "make install named no apt-get command"
expected=$(in_root /home/$user/hytrace/scripts/install-deps.sh --list build | tr '\n' ' ')
named=${command_line#apt-get install }
missing=""
for p in $expected; do
  in_root dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null | grep -qx installed || missing="$missing $p"
done
[ "$(echo $named)" = "$(echo $missing)" ] || fail "named: $named; missing build packages: $missing"

step "root: $command_line"
in_root env DEBIAN_FRONTEND=noninteractive $command_line -y -q >"$root.apt.log" 2>&1 ||
  { tail -20 "$root.apt.log"; fail "$command_line"; }

step "make install PREFIX=\$HOME/.local as the user"
as_user "cd hytrace && make install PREFIX=\$HOME/.local JOBS=$jobs" >"$root.install.log" 2>&1 ||
  { tail -40 "$root.install.log"; fail "make install"; }
tail -5 "$root.install.log"
grep -q 'IPA フォントがありません' "$root.install.log" || fail "make install did not name the missing IPA fonts"
grep -A2 'IPA フォントがありません' "$root.install.log"

step "the installed programs"
local_tree="$home/.local"
for f in bin/hytrace bin/hytrace-cli libexec/hytrace/hytrace-cli-pages share/hytrace/HYTreadme.txt \
         share/applications/hytrace.desktop share/mime/packages/hytrace.xml share/man/man1/hytrace.1 \
         share/man/man1/hytrace-cli.1; do
  [ -f "$local_tree/$f" ] || fail "not installed: ~/.local/$f"
done
for p in bin/hytrace bin/hytrace-cli libexec/hytrace/hytrace-cli-pages; do
  readelf -S "$local_tree/$p" | grep -q '\.symtab' && fail "not stripped: ~/.local/$p"
done
du -h "$local_tree/bin/hytrace" "$local_tree/bin/hytrace-cli"
as_user '.local/bin/hytrace --version' | tee "$root.version.log"
head -1 "$root.version.log" | grep -qx "hytrace $(dpkg-parsechangelog -l "$src/debian/changelog" -S Version)" ||
  fail "hytrace --version"
as_user '.local/bin/hytrace-cli --version | head -1'
as_user '.local/bin/hytrace-cli analyze hytrace/examples/pumping.HYT' | tee "$root.analyze.log"
grep -q '"analysable":true' "$root.analyze.log" || fail "hytrace-cli analyze"
as_user '.local/bin/hytrace-cli sheet hytrace/examples/pumping.HYT -o sheet.pdf' ||
  fail "hytrace-cli sheet (the page program)"
head -c 5 "$home/sheet.pdf" | grep -q '%PDF-' || fail "sheet.pdf is no PDF"

step "make uninstall as the user"
as_user "cd hytrace && make uninstall PREFIX=\$HOME/.local" >"$root.uninstall.log" 2>&1 ||
  { cat "$root.uninstall.log"; fail "make uninstall"; }
left=$(cd "$local_tree" && find . -path '*hytrace*' -print)
[ -z "$left" ] || fail "left after make uninstall: $left"

step "passed: installed without root on a fresh Debian 12 and uninstalled again"
