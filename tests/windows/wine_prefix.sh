#!/usr/bin/env bash
# Makes the Windows tests' wine prefix (PREFIX) once. Never fails: where wine cannot start, the
# tests skip and say so.
prefix=$1
if ! command -v wine >/dev/null; then
  echo "wine is not installed: the Windows tests will skip"
  exit 0
fi
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY
if [ ! -f "$prefix/system.reg" ]; then
  wineboot --init >/dev/null 2>&1 || echo "wine could not make its prefix in $prefix"
fi
exit 0
