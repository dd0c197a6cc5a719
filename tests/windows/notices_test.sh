#!/usr/bin/env bash
# NOTICES.txt against the links it speaks for: every archive and object on the two programs'
# link lines (their maps' LOAD lines) is named in a part of NOTICES.txt headed by the Debian
# package that holds it (dpkg -S; the game's own libraries under porssipeli, the libraries built
# from source under their source package), and the parts that must be there are: winpthreads and
# the mingw-w64 runtime, libgcc and libstdc++ with the GCC Runtime Library Exception, SDL2,
# libpng, zlib, the JSON library, the font data and NSIS. Skips (77) without a Windows build,
# unless PORSSIPELI_WINDOWS_REQUIRED.
#   notices_test.sh WINDOWS_BUILD
set -u
source "$(dirname "$0")/../install/common.sh"
build=$1
notices=$build/windows/NOTICES.txt
maps=("$build/windows/porssipeli.map" "$build/windows/porssipeli-cli.map")
if [ ! -f "$notices" ] || [ ! -f "${maps[0]}" ] || [ ! -f "${maps[1]}" ]; then
  echo "no Windows build in $build (make windows)"
  [ -n "${PORSSIPELI_WINDOWS_REQUIRED:-}" ] && exit 1
  exit 77
fi
tr -d '\r' <"$notices" >"$work/notices"

# part_of FILE: the header (its packages) of the part whose file list names FILE.
part_of() {
  awk -v file="$1" '/^==== .* ====$/ { header = substr($0, 6, length($0) - 10); next }
    /^\(.*\)$/ && header != "" { n = split(substr($0, 2, length($0) - 2), names, ", ");
      for (i = 1; i <= n; i++) if (names[i] == file) { print header; exit } }' "$work/notices"
}

checked=0
while read -r path; do
  name=${path##*/}
  case $path in
    /*) real=$(realpath "$path") ;;
    *) real=$(realpath -m "$build/src/$path") ;;
  esac
  case $real in
    "$build"/deps/prefix/*)
      case $name in
        libSDL2*) owner=libsdl2 ;;
        libpng*) owner=libpng1.6 ;;
        libz.a) owner=zlib ;;
        *) owner="?" ;;
      esac
      ;;
    "$build"/*) owner=porssipeli ;;
    *) owner=$(dpkg -S "$real" 2>/dev/null | sed -n '1s/:.*//p') ;;
  esac
  header=$(part_of "$name")
  if [ -z "$header" ]; then
    fail "NOTICES.txt names no $name (of the link line: $path)"
  elif [ -z "$owner" ] || [[ ", $header, " != *", $owner, "* ]]; then
    fail "NOTICES.txt names $name under '$header', not under its package ${owner:-(none)}"
  fi
  checked=$((checked + 1))
done < <(sed -nE 's/^LOAD ([^ ]+\.[ao])$/\1/p' "${maps[@]}" | grep -v '\.ltrans\.o$' | sort -u)
[ "$checked" -gt 10 ] || fail "the maps' link lines name only $checked files"

# The parts every release needs, each by a file it covers (or its package) and a text of it.
while IFS='|' read -r what file text; do
  if [ -n "$file" ]; then
    header=$(part_of "$file")
    [ -n "$header" ] || fail "no part of NOTICES.txt covers $file ($what)"
  else
    grep -q "^==== .*$what.* ====$" "$work/notices" || fail "NOTICES.txt has no part for $what"
  fi
  grep -qiF -e "$text" "$work/notices" || fail "NOTICES.txt does not hold '$text' ($what)"
done <<'TABLE'
winpthreads|libpthread.a|winpthreads
the mingw-w64 runtime|crt2.o|mingw-w64
libstdc++|libstdc++.a|GCC RUNTIME LIBRARY EXCEPTION
libgcc|libgcc.a|GCC RUNTIME LIBRARY EXCEPTION
SDL2|libSDL2.a|Simple DirectMedia Layer
libpng|libpng.a|PNG Reference Library
zlib|libz.a|Jean-loup Gailly
nlohmann-json3-dev||Niels Lohmann
hershey-fonts-data||Hershey
nsis||NSIS
TABLE
finish notices
