#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Qt (qtbase) for 64-bit Windows with MinGW-w64 from Debian's own source package of the host's Qt, into
# a cache outside the work tree keyed by the source package's version; a second run finds it and does nothing.
# Prints the Qt prefix as its last line.
#
# The source comes through apt with a private configuration whose deb-src entries are made from the machine's
# own apt sources, so that the system's apt configuration is left as it is. Qt's Japanese translation of its
# own texts (qtbase_ja.qm) is platform-independent and comes from the host's qt6-translations-l10n.
#
#   HYTRACE_QT_MINGW_CACHE   where the builds are kept (default: ~/.cache/hytrace/qt-mingw)
#   JOBS                     parallel compile jobs (default: every core)
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
cache=${HYTRACE_QT_MINGW_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/hytrace/qt-mingw}
jobs=${JOBS:-$(nproc)}
# Raised whenever the configuration below changes, so that a build of the old configuration is not taken.
recipe=1

src_pkg=qt6-base
version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)
prefix=$cache/$src_pkg-$version-$recipe

mkdir -p "$cache"
exec 9>"$cache/.lock"
flock 9

if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

log() { echo "build-qt-mingw: $*" >&2; }
log "building $src_pkg $version for x86_64-w64-mingw32 into $prefix"
start=$(date +%s)

work=$cache/work-$version
rm -rf "$work" "$prefix"
mkdir -p "$work"

# A private apt configuration with the deb-src twins of the machine's own entries.
apt_dir=$work/apt
mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
: >"$apt_dir/sources.list"
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$f" ] || continue
  sed -n 's/^[[:space:]]*deb[[:space:]]\+/deb-src /p' "$f" >>"$apt_dir/sources.list"
done
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  sed 's/^Types:.*/Types: deb-src/' "$f" >"$apt_dir/sources.list.d/$(basename "$f")"
done
apt_opts=(
  -o Dir::Etc::SourceList="$apt_dir/sources.list"
  -o Dir::Etc::SourceParts="$apt_dir/sources.list.d"
  -o Dir::State::Lists="$apt_dir/lists"
  -o Dir::Cache="$apt_dir/cache"
  -o APT::Sandbox::User="$(id -un)"
  -o Debug::NoLocking=1
)
# A source that offers no source index only warns; the one we need is checked by the download itself.
apt-get "${apt_opts[@]}" -q update >&2 || log "apt-get update reported errors; trying the download all the same"
(cd "$work" && apt-get "${apt_opts[@]}" -q source --download-only "$src_pkg=$version" >&2)
dsc=$(ls "$work"/"${src_pkg}"_*.dsc)
dpkg-source -x "$dsc" "$work/src" >&2

# The host's Qt provides moc, rcc and uic; the target Qt has only the libraries and plugins a Widgets program
# with printing needs. Debian's tarball lacks the Wintab headers of tablet events.
cmake -S "$work/src" -B "$work/build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DQT_HOST_PATH=/usr \
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DBUILD_SHARED_LIBS=ON \
  -DQT_BUILD_TESTS=OFF \
  -DQT_BUILD_EXAMPLES=OFF \
  -DFEATURE_pkg_config=OFF \
  -DFEATURE_opengl=OFF \
  -DFEATURE_dynamicgl=OFF \
  -DFEATURE_vulkan=OFF \
  -DFEATURE_dbus=OFF \
  -DFEATURE_sql=OFF \
  -DFEATURE_network=OFF \
  -DFEATURE_concurrent=OFF \
  -DFEATURE_xml=OFF \
  -DFEATURE_icu=OFF \
  -DFEATURE_tabletevent=OFF >&2
cmake --build "$work/build" -j "$jobs" >&2
cmake --install "$work/build" >&2

mkdir -p "$prefix/translations"
cp /usr/share/qt6/translations/qtbase_ja.qm "$prefix/translations/"

rm -rf "$work"
echo "$src_pkg $version recipe $recipe, built in $(($(date +%s) - start)) s with $jobs jobs" >"$prefix/.complete"
log "done in $(($(date +%s) - start)) s"
echo "$prefix"
