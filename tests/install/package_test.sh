#!/usr/bin/env bash
# Checks the .deb that `make package` made: the files of an install under /usr and nothing else,
# a stripped binary, the dependencies that dpkg-shlibdeps computed, the control fields, the
# desktop entry naming the packaged binary, and no lintian error (its whole verdict is printed).
#   package_test.sh PACKAGE.deb
set -u
deb=$1
source "$(dirname "$0")/common.sh"

[ -f "$deb" ] || {
  echo "FAIL: no package $deb"
  exit 1
}

files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./usr/||' | sort)
if [ "$files" != "$(expected_files)" ]; then
  fail "the package's files differ from installed_files.txt under /usr:"
  diff <(expected_files) <(printf '%s\n' "$files") | sed 's/^/    /'
fi

dpkg-deb -x "$deb" "$work/root"
if readelf -S "$work/root/usr/games/porssipeli" | grep -q '\.symtab'; then
  fail "the packaged binary is not stripped"
fi
if readelf -S "$work/root/usr/games/porssipeli" | grep -q '\.comment'; then
  fail "the packaged binary keeps its .comment section"
fi
# Hardened: PIE, fortify, stack protector, relro, -z now, stack clash protection, and control-flow
# protection where the system's own start files carry it (Debian 12's do not, so no program
# linked there is marked, though the game's code is compiled with -fcf-protection).
if command -v hardening-check >/dev/null; then
  checks=()
  multiarch=$(gcc -print-multiarch 2>/dev/null)
  readelf -n "/usr/lib/$multiarch/Scrt1.o" 2>/dev/null | grep -q 'x86 feature: IBT' || checks+=(--nocfprotection)
  if hardening-check "${checks[@]}" "$work/root/usr/games/porssipeli" >"$work/hardening.out" 2>&1; then
    echo "hardening-check ${checks[*]}: clean"
  else
    fail "hardening-check ${checks[*]} finds the packaged binary wanting:"
  fi
  sed 's/^/    /' "$work/hardening.out"
else
  echo "hardening-check (devscripts, of the test set) is missing: the hardening is not checked"
fi
exec_line=$(grep -m1 '^Exec=' "$work/root/usr/share/applications/porssipeli.desktop")
[ "$exec_line" = "Exec=/usr/games/porssipeli" ] || fail "the packaged desktop entry has $exec_line"

field() { dpkg-deb -f "$deb" "$1"; }
depends=$(field Depends)
echo "Depends: $depends"
# Computed, not typed: each comes with the least version the binary's symbols need.
for lib in libc6 libsdl2-2.0-0 libpng16-16 libstdc++6; do
  tr ',' '\n' <<<"$depends" | sed 's/^ *//' | awk -v want="$lib (>= " 'index($0, want) == 1 {found = 1}
    END {exit !found}' || fail "Depends has no versioned $lib"
done
[ "$(field Package)" = porssipeli ] || fail "Package is '$(field Package)'"
[ "$(field Section)" = games ] || fail "Section is '$(field Section)', not games"
[ "$(field Priority)" = optional ] || fail "Priority is '$(field Priority)', not optional"
contact="$(identity name) <$(identity email)>"
[ "$(field Maintainer)" = "$contact" ] || fail "Maintainer is '$(field Maintainer)', not packaging/identity's '$contact'"
[ "$(field Description | wc -l)" -gt 2 ] || fail "the description has no extended part"

# lintian refuses nothing at error level; warnings and infos are shown for the record.
lintian --display-info "$deb" >"$work/lintian.out" 2>"$work/lintian.err"
status=$?
echo "lintian:"
sed 's/^/    /' "$work/lintian.out"
[ -s "$work/lintian.out" ] || echo "    (no tags)"
if [ $status -ne 0 ] || grep -q '^E: ' "$work/lintian.out"; then
  fail "lintian reports errors (status $status)"
  sed 's/^/    /' "$work/lintian.err"
fi

finish package
