#!/usr/bin/env bash
# Builds the Windows build's libraries (SDL2, zlib, libpng) as static libraries with mingw-w64,
# from Debian's own source packages, into PREFIX: the newest version the archive serves (as
# `apt-get source` takes it). Each library's stamp names its source version and this script's
# recipe; a library whose version or recipe changed is built again.
#
# The sources come through apt-get with a source list made here, under the build folder, from the
# machine's own apt sources (the same addresses and keys, as deb-src): the machine's apt
# configuration is never changed, and no archive's address is written in a committed file. Where
# the archive cannot be read (offline, or WINDOWS_DEPS_OFFLINE=1), the sources already unpacked
# under DEPS_DIR/src are built, each at the version recorded beside it.
#
# The libraries hold no trace of the folders they were built in: the source and build folders
# are mapped to fixed names, so that the same sources give the same bytes from any folder.
#
# usage: build-deps.sh DEPS_DIR (the prefix is DEPS_DIR/prefix)
set -eu
deps=$(mkdir -p "$1" && cd "$1" && pwd)
prefix=$deps/prefix
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
here=$(cd "$(dirname "$0")" && pwd)
toolchain=$here/../../cmake/mingw-w64.cmake
mkdir -p "$prefix"

# The source packages, by Debian's source name, and the library each one gives.
packages=(zlib libpng1.6 libsdl2)

apt_dir=$deps/apt
apt_options=(
  -o "Dir::Etc::SourceList=$apt_dir/sources.list"
  -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
  -o "Dir::State::Lists=$apt_dir/lists"
  -o "Dir::Cache=$apt_dir/cache"
  -o "Dir::State::status=/var/lib/dpkg/status"
  -o "APT::Sandbox::User=root"
)

# The deb-src list: every enabled "deb" entry of the machine's sources, as "deb-src".
make_source_list() {
  rm -rf "$apt_dir/sources.list.d"
  mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  : >"$apt_dir/sources.list"
  if [ -f /etc/apt/sources.list ]; then
    sed -nE 's/^[[:space:]]*deb[[:space:]]+/deb-src /p' /etc/apt/sources.list >>"$apt_dir/sources.list"
  fi
  local n=0 f
  for f in /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -nE 's/^[[:space:]]*deb[[:space:]]+/deb-src /p' "$f" >>"$apt_dir/sources.list"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    n=$((n + 1))
    # deb822 stanzas: keep those whose Types has "deb" (and that are not disabled), as deb-src.
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         /(^|\n)Enabled:[[:space:]]*no/ { next }
         /(^|\n)Types:[^\n]*(^|[[:space:]])deb([[:space:]]|\n|$)/ {
           sub(/(^|\n)Types:[^\n]*/, "&"); gsub(/Types:[^\n]*/, "Types: deb-src"); print }' \
      "$f" >"$apt_dir/sources.list.d/machine-$n.sources"
  done
}

# The newest of the versions on standard input, one a line.
newest_version() {
  local newest="" v
  while read -r v; do
    [ -n "$v" ] || continue
    if [ -z "$newest" ] || dpkg --compare-versions "$v" gt "$newest"; then
      newest=$v
    fi
  done
  echo "$newest"
}

# The newest version of a source package the lists hold (showsrc prints every version, in the
# lists' order, not newest first).
source_version() {
  apt-cache "${apt_options[@]}" showsrc "$1" 2>/dev/null | awk '/^Version:/ { print $2 }' | newest_version
}

# The folder a version is unpacked in. Its name leaves the version's epoch out (make cannot take
# a ':' in a path); the whole version is kept in the .version file beside it.
source_dir() {
  echo "$deps/src/$1-${2#*:}"
}

fetch() {
  local name=$1 version=$2 dir
  dir=$(source_dir "$1" "$2")
  if [ ! -f "$dir.version" ]; then
    # Another version's folder goes: src holds the version built, whose notices are shipped.
    rm -rf "$deps/src/$name"-[0-9]* "$deps/src/download-$name"
    mkdir -p "$deps/src/download-$name"
    (cd "$deps/src/download-$name" && apt-get "${apt_options[@]}" source -qq "$name=$version" >/dev/null)
    local unpacked
    unpacked=$(find "$deps/src/download-$name" -mindepth 1 -maxdepth 1 -type d | head -n 1)
    mv "$unpacked" "$dir"
    rm -rf "$deps/src/download-$name"
    echo "$version" >"$dir.version"
  fi
}

# The version unpacked under src (the newest where there are several), for an offline build.
unpacked_version() {
  local f
  for f in "$deps/src/$1"-*.version; do
    if [ -f "$f" ]; then cat "$f"; fi
  done | newest_version
}

# Each library's log, by its source package's name.
log_of() {
  echo "$deps/build-$1.log"
}

# The compilers' flags: the source and build folders mapped to fixed names.
map_flags() {
  local name=$1 src=$2
  echo "-ffile-prefix-map=$src=/usr/src/$name -ffile-prefix-map=$deps/build/$name=/usr/src/$name-build" \
    "-ffile-prefix-map=$prefix=/usr/local"
}

cmake_build() {
  local src=$1 name=$2 log
  log=$(log_of "$name")
  shift 2
  local flags
  flags=$(map_flags "$name" "$src")
  rm -rf "$deps/build/$name"
  cmake -S "$src" -B "$deps/build/$name" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DPORSSIPELI_WINDOWS_PREFIX="$prefix" \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >"$log" 2>&1 &&
    cmake --build "$deps/build/$name" -j "$jobs" "${targets[@]}" >>"$log" 2>&1
}

build() {
  local name=$1 src=$2
  targets=()
  case $name in
    zlib)
      # Only the static library: Debian's source leaves out win32/, which the DLL's resources need.
      targets=(--target zlibstatic)
      cmake_build "$src" zlib &&
        mkdir -p "$prefix/lib" "$prefix/include" &&
        cp "$deps/build/zlib/libzlibstatic.a" "$prefix/lib/libz.a" &&
        cp "$deps/build/zlib/zconf.h" "$src/zlib.h" "$prefix/include/"
      ;;
    libpng1.6)
      cmake_build "$src" libpng1.6 -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
        -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" -DSKIP_INSTALL_PROGRAMS=ON &&
        cmake --install "$deps/build/libpng1.6" >>"$(log_of libpng1.6)" 2>&1
      ;;
    libsdl2)
      cmake_build "$src" libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_STATIC_PIC=OFF &&
        cmake --install "$deps/build/libsdl2" >>"$(log_of libsdl2)" 2>&1
      ;;
  esac
}

# What a stamp says: the version and this script's recipe (a change of flags builds again too).
recipe=$(sha256sum <"$0" | cut -c1-16)
stamp_text() {
  echo "$1 $recipe"
}

online=false
if [ "${WINDOWS_DEPS_OFFLINE:-0}" != 1 ]; then
  make_source_list
  echo "windows deps: reading the source lists"
  if apt-get "${apt_options[@]}" update -qq 2>"$deps/apt-update.log"; then
    online=true
  else
    echo "windows deps: the archive could not be read (see $deps/apt-update.log): building what src holds"
  fi
fi
for name in "${packages[@]}"; do
  if $online; then
    version=$(source_version "$name")
  else
    version=$(unpacked_version "$name")
  fi
  [ -n "$version" ] || { echo "windows deps: no source package $name" >&2; exit 1; }
  stamp=$prefix/.stamp-$name
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$(stamp_text "$version")" ]; then
    continue
  fi
  echo "windows deps: $name $version"
  if $online; then
    fetch "$name" "$version"
  fi
  if ! build "$name" "$(source_dir "$name" "$version")"; then
    echo "windows deps: building $name failed; the end of $(log_of "$name"):" >&2
    tail -n 40 "$(log_of "$name")" >&2
    exit 1
  fi
  stamp_text "$version" >"$stamp"
done
