#!/usr/bin/env bash
# Builds the game twice from copies of the sources, as reprotest varies a build: in other
# folders (of other depths), at another time (faketime, a week on), under another umask, time
# zone and locale, each with `make package web windows` and the date the Makefile picks itself;
# the .deb, the binary, the web build's files and the Windows release (the programs, the zip,
# the installer, SHA256SUMS) must be the same bytes. The Windows libraries are built afresh in
# each, from the sources SOURCE_DIR's own Windows build fetched (outside faketime, whose dates
# apt's signature checks would refuse).
#   reproducible_test.sh SOURCE_DIR
set -u
source "$(dirname "$0")/common.sh"
src=$1

copy_sources() {
  mkdir -p "$1"
  (cd "$src" && git ls-files -z -co --exclude-standard | xargs -0 tar -cf - --no-recursion) | tar -xf - -C "$1"
}

deps_sources=$src/build-windows/deps/src
if ! ls "$deps_sources"/*.version >/dev/null 2>&1; then
  fail "no Windows libraries' sources in $deps_sources (make windows first)"
  finish reproducibility
fi

# build DIR UMASK TZ LOCALE [WRAPPER...]: make package web windows in DIR, its output in DIR.log.
build() {
  local dir=$1 mask=$2 zone=$3 locale=$4
  shift 4
  (umask "$mask" && copy_sources "$dir" && mkdir -p "$dir/build-windows/deps" &&
    cp -r "$deps_sources" "$dir/build-windows/deps/src" && cd "$dir" &&
    env -u SOURCE_DATE_EPOCH TZ="$zone" LC_ALL="$locale" WINDOWS_DEPS_OFFLINE=1 "$@" \
      make package web windows >"$dir.log" 2>&1)
}

late=()
if command -v faketime >/dev/null; then
  late=(faketime -f +7d)
else
  echo "faketime is missing (the test set has it): the second build runs at the real time"
fi
start=$SECONDS
build "$work/a/porssipeli" 022 UTC C &
first=$!
build "$work/elsewhere/much/deeper/other-name" 077 Pacific/Kiritimati C.UTF-8 "${late[@]}" &
second=$!
status=0
wait $first || status=1
wait $second || status=$((status + 2))
echo "two builds in $((SECONDS - start)) s"
if [ $status -ne 0 ]; then
  for log in "$work/a/porssipeli.log" "$work/elsewhere/much/deeper/other-name.log"; do
    echo "--- $log"
    tail -n 30 "$log"
  done
  fail "a build failed"
  finish reproducibility
fi

a=$work/a/porssipeli
b=$work/elsewhere/much/deeper/other-name
for file in build/porssipeli_*.deb build/porssipeli build-web/page/porssipeli.wasm build-web/page/porssipeli.js \
  build-web/page/index.html build-windows/porssipeli.exe build-windows/porssipeli-cli.exe \
  build-windows/porssipeli-*-win64.zip build-windows/porssipeli-*-win64-setup.exe build-windows/SHA256SUMS; do
  # shellcheck disable=SC2086 # the .deb's name is a pattern
  fa=$(echo $a/$file)
  fb=${fa/#$a/$b}
  if [ ! -f "$fa" ] || [ ! -f "$fb" ]; then
    fail "a build made no $file"
  elif cmp -s "$fa" "$fb"; then
    echo "same bytes: ${fa#"$a"/} ($(sha256sum <"$fa" | cut -c1-16))"
  else
    fail "the two builds' ${fa#"$a"/} differ: $(cmp "$fa" "$fb" | head -n 1)"
    case $fa in
      *.deb) diff <(dpkg-deb -c "$fa") <(dpkg-deb -c "$fb") | head -n 20 ;;
      *.zip) diff <(zipinfo "$fa") <(zipinfo "$fb") | head -n 20 ;;
    esac
  fi
done
finish reproducibility
