#!/usr/bin/env bash
# Builds the Windows build's libraries (SDL2, zlib, libpng) as static libraries with mingw-w64,
# from Debian's own source packages, into PREFIX. Each library is built once: a stamp naming its
# source version keeps it until that changes.
#
# The sources come through apt-get with a source list made here, under the build folder, from the
# machine's own apt sources (the same addresses and keys, as deb-src): the machine's apt
# configuration is never changed, and no archive's address is written in a committed file.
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

source_version() {
  apt-cache "${apt_options[@]}" showsrc "$1" 2>/dev/null | awk '/^Version:/ { print $2; exit }'
}

fetch() {
  # The folder's name leaves the version's epoch out: make cannot take a ':' in a path.
  local name=$1 version=$2 dir=$deps/src/$1-${2#*:}
  if [ ! -d "$dir" ]; then
    mkdir -p "$deps/src/download-$name"
    (cd "$deps/src/download-$name" && apt-get "${apt_options[@]}" source -qq "$name=$version" >/dev/null)
    local unpacked
    unpacked=$(find "$deps/src/download-$name" -mindepth 1 -maxdepth 1 -type d | head -n 1)
    mv "$unpacked" "$dir"
    rm -rf "$deps/src/download-$name"
  fi
  echo "$dir"
}

cmake_build() {
  local src=$1 name=$2
  shift 2
  cmake -S "$src" -B "$deps/build/$name" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DPORSSIPELI_WINDOWS_PREFIX="$prefix" \
    -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >"$deps/build-$name.log" 2>&1 &&
    cmake --build "$deps/build/$name" -j "$jobs" >>"$deps/build-$name.log" 2>&1 &&
    cmake --install "$deps/build/$name" >>"$deps/build-$name.log" 2>&1
}

build() {
  local name=$1 src=$2
  case $name in
    zlib)
      # Only the static library: Debian's source leaves out win32/, which the DLL's resources need.
      cmake -S "$src" -B "$deps/build/zlib" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" >"$deps/build-zlib.log" 2>&1 &&
        cmake --build "$deps/build/zlib" -j "$jobs" --target zlibstatic >>"$deps/build-zlib.log" 2>&1 &&
        mkdir -p "$prefix/lib" "$prefix/include" &&
        cp "$deps/build/zlib/libzlibstatic.a" "$prefix/lib/libz.a" &&
        cp "$deps/build/zlib/zconf.h" "$src/zlib.h" "$prefix/include/"
      ;;
    libpng1.6)
      cmake_build "$src" libpng -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
        -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" -DSKIP_INSTALL_PROGRAMS=ON
      ;;
    libsdl2)
      cmake_build "$src" sdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_STATIC_PIC=OFF
      ;;
  esac
}

missing=()
for name in "${packages[@]}"; do
  [ -f "$prefix/.stamp-$name" ] || missing+=("$name")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

make_source_list
echo "windows deps: reading the source lists"
apt-get "${apt_options[@]}" update -qq
for name in "${missing[@]}"; do
  version=$(source_version "$name")
  [ -n "$version" ] || { echo "windows deps: no source package $name in the machine's archive" >&2; exit 1; }
  echo "windows deps: $name $version"
  src=$(fetch "$name" "$version")
  if ! build "$name" "$src"; then
    echo "windows deps: building $name failed; the log:" >&2
    tail -n 40 "$deps/build-${name%1.6}.log" >&2
    exit 1
  fi
  echo "$version" >"$prefix/.stamp-$name"
done
