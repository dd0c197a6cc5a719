#!/usr/bin/env bash
# Makes the Windows tests' wine prefixes (each PREFIX given) once, side by side. Never fails:
# where wine cannot start, the tests skip and say so.
#
# A prefix links its user's folders (Desktop, Documents, Pictures, ...) to folders of HOME's: each
# prefix gets a home of its own beside it (PREFIX-home), so that nothing a Windows run saves there
# reaches the user's own folders. A prefix made before with links elsewhere has them replaced by
# folders of its own.
if ! command -v wine >/dev/null; then
  echo "wine is not installed: the Windows tests will skip"
  exit 0
fi
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY
own_links() {
  local prefix=$1 home=$1-home link
  for link in "$prefix"/drive_c/users/*/*; do
    [ -L "$link" ] || continue
    case "$(readlink -f "$link")" in
      "$home" | "$home"/*) ;;
      *) rm "$link" && mkdir -p "$link" ;;
    esac
  done
}
for prefix in "$@"; do
  mkdir -p "$prefix-home"
  if [ -f "$prefix/system.reg" ]; then
    own_links "$prefix"
    continue
  fi
  (HOME=$prefix-home WINEPREFIX=$prefix wineboot --init >/dev/null 2>&1 &&
    HOME=$prefix-home WINEPREFIX=$prefix wineserver -w &&
    own_links "$prefix" ||
    echo "wine could not make its prefix in $prefix") &
done
wait
exit 0
