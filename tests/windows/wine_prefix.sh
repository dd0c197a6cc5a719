#!/usr/bin/env bash
# Makes the Windows tests' wine prefixes (each PREFIX given) once, side by side. Never fails:
# where wine cannot start, the tests skip and say so.
if ! command -v wine >/dev/null; then
  echo "wine is not installed: the Windows tests will skip"
  exit 0
fi
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY
for prefix in "$@"; do
  [ -f "$prefix/system.reg" ] && continue
  (WINEPREFIX=$prefix wineboot --init >/dev/null 2>&1 &&
    WINEPREFIX=$prefix wineserver -w ||
    echo "wine could not make its prefix in $prefix") &
done
wait
exit 0
