#!/usr/bin/env bash
# The Windows installer under wine, in a fresh prefix of its own (its HOME a scratch folder, no
# menu entries made on this machine): a silent install puts the files, the Start-menu shortcuts
# and the Apps entry in place; the installed program plays a golden replay byte for byte; a newer
# installer over it keeps one Apps entry and the folder; with the game running, the installer and
# the uninstaller refuse under /S; the uninstaller removes every file and entry it made and leaves
# the state folder. Skips (status 77) where wine is missing, unless PORSSIPELI_WINDOWS_REQUIRED.
#   installer_test.sh WINDOWS_BUILD NATIVE_PROGRAM GOLDEN_DIR
set -u
source "$(dirname "$0")/../install/common.sh"
build=$1 native=$2 golden=$3

setup=$(ls "$build"/porssipeli-*-win64-setup.exe 2>/dev/null | head -n 1)
if [ -z "$setup" ] || ! command -v wine >/dev/null; then
  echo "no installer in $build (make windows) or no wine"
  [ -n "${PORSSIPELI_WINDOWS_REQUIRED:-}" ] && exit 1
  exit 77
fi
version=${setup##*/porssipeli-}
version=${version%-win64-setup.exe}

export WINEPREFIX=$work/prefix HOME=$work/home WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_STATE_HOME XDG_CACHE_HOME
mkdir -p "$HOME"
# A display of the test's own, for the running game (the prefix is made with it).
display=""
if command -v Xvfb >/dev/null; then
  exec 5> >(cat >"$work/display")
  Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  trap 'kill $xvfb 2>/dev/null; wineserver -k 2>/dev/null; rm -rf "$work"' EXIT
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  [ -s "$work/display" ] && display=:$(head -n 1 "$work/display")
fi
if [ -n "$display" ]; then export DISPLAY=$display; else unset DISPLAY; fi
wineboot --init >/dev/null 2>&1
wineserver -w

key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\porssipeli'
# reg_value NAME: the Apps entry's value (empty when missing).
reg_value() {
  wine reg query "$key" /v "$1" 2>/dev/null | tr -d '\r' | sed -nE "s/^ +$1 +REG_[A-Z]+ +//p"
}
apps_entries() {
  wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall' 2>/dev/null |
    tr -d '\r' | grep -ci 'porssipeli$'
}
unix_path() { wine winepath -u "$1" 2>/dev/null | tr -d '\r'; }
installed_files=(porssipeli.exe porssipeli-cli.exe README.txt LICENSE.txt NOTICES.txt uninstall.exe)

# install SETUP [ARG...]: runs it, waits for the prefix's programs, prints its status.
install() {
  local s=$1
  shift
  wine "$s" "$@"
  local status=$?
  wineserver -w
  echo "$status"
}

# 1. A silent install.
[ "$(install "$setup" /S)" = 0 ] || fail "the silent install failed"
windows_dir=$(reg_value InstallLocation)
dir=$(unix_path "$windows_dir")
appdata=$(unix_path "$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')")
localappdata=$(unix_path "$(wine cmd /c echo %LOCALAPPDATA% 2>/dev/null | tr -d '\r')")
[ "$dir" = "$localappdata/Programs/porssipeli" ] || fail "installed in '$dir', not under LOCALAPPDATA\\Programs"
for f in "${installed_files[@]}"; do
  [ -f "$dir/$f" ] || fail "the install holds no $f"
done
for f in porssipeli.exe porssipeli-cli.exe; do
  cmp -s "$dir/$f" "$build/$f" || fail "the installed $f is not the build's"
done
[ "$(ls "$dir" | wc -l)" = ${#installed_files[@]} ] || fail "the install holds other files: $(ls "$dir")"

# The Apps entry: name, version, icon, size, the uninstaller.
while IFS='|' read -r name expected; do
  value=$(reg_value "$name")
  # A value of ~ is a regular expression, the others are the very text.
  if [ "${expected#\~}" != "$expected" ]; then
    [[ $value =~ ${expected#\~} ]] || fail "the Apps entry's $name is '$value', not ${expected#\~}"
  elif [ "$value" != "$expected" ]; then
    fail "the Apps entry's $name is '$value', not $expected"
  fi
done <<EOF
DisplayName|porssipeli
DisplayVersion|$version
DisplayIcon|$windows_dir\\porssipeli.exe,0
InstallLocation|$windows_dir
UninstallString|"$windows_dir\\uninstall.exe"
QuietUninstallString|"$windows_dir\\uninstall.exe" /S
EstimatedSize|~^0x0*[1-9a-f][0-9a-f]*$
EOF

# The Start-menu shortcuts: each points at the installed program, the second with --continue
# --window (a new game where none is saved), the third with --games --window (a shortcut's
# target is stored as the local path, its arguments in UTF-16: read without the zero bytes).
menu=$appdata/Microsoft/Windows/Start\ Menu/Programs/porssipeli
text_of() { tr -d '\000' <"$1"; }
[ "$(ls "$menu" 2>/dev/null | wc -l)" = 3 ] || fail "the Start-menu folder holds $(ls "$menu" 2>/dev/null)"
while IFS='|' read -r lnk args; do
  file=$menu/$lnk.lnk
  if [ ! -f "$file" ]; then
    fail "no Start-menu entry $lnk"
    continue
  fi
  text_of "$file" | grep -qaF -e "$windows_dir\\porssipeli.exe" ||
    fail "$lnk does not point at the installed porssipeli.exe"
  if [ -n "$args" ]; then
    text_of "$file" | grep -qaF -e "$args" || fail "$lnk does not pass $args"
  elif text_of "$file" | grep -qaF -e --continue; then
    fail "$lnk passes --continue"
  fi
done <<EOF
porssipeli|
porssipeli - continue the game|--continue --window
porssipeli - past games|--games --window
EOF

# 2. The installed program plays a golden replay as the native program does.
play=$work/play
mkdir -p "$play/native" "$play/windows"
for side in native windows; do cp "$golden/trading.keys" "$play/$side/keys"; done
args=(--headless --keys keys --max-days 400 --dump-state dump.json --screenshot screen.png)
(cd "$play/native" && "$native" "${args[@]}" >out 2>err) || fail "the native run failed"
(cd "$play/windows" && wine "$dir/porssipeli-cli.exe" "${args[@]}" >out 2>err) ||
  fail "the installed program failed: $(head -c 300 "$play/windows/err")"
cmp -s "$play/windows/dump.json" "$golden/trading.dump.json" || fail "the installed program's dump is not the golden"
cmp -s "$play/windows/screen.png" "$play/native/screen.png" || fail "the installed program's screen is not the native"
cmp -s "$play/windows/out" "$play/native/out" || fail "the installed program's farewell is not the native"

# 3. A newer installer over it: one Apps entry, the same folder, its version.
newer=$work/newer
mkdir -p "$newer"
stage=$(ls -d "$build"/zip/porssipeli-*-win64)
makensis -V1 -INPUTCHARSET UTF8 -DVERSION=99.0.0 -DSTAGE="$stage" -DICON="$build/windows/porssipeli.ico" \
  -DOUT="$newer/setup.exe" "$(dirname "$0")/../../packaging/windows/porssipeli.nsi" >/dev/null ||
  fail "makensis made no newer installer"
[ "$(install "$newer/setup.exe" /S)" = 0 ] || fail "the newer installer failed"
[ "$(apps_entries)" = 1 ] || fail "after an upgrade, Apps holds $(apps_entries) entries"
[ "$(reg_value DisplayVersion)" = 99.0.0 ] || fail "after an upgrade, the version is $(reg_value DisplayVersion)"
[ "$(unix_path "$(reg_value InstallLocation)")" = "$dir" ] || fail "the upgrade went elsewhere"
[ "$(ls "$menu" | wc -l)" = 3 ] || fail "after an upgrade, the Start-menu folder holds $(ls "$menu")"

# 4. With the game running (its window on the display), neither installs nor uninstalls under /S.
if [ -n "$display" ] && command -v xdotool >/dev/null; then
  wine "$dir/porssipeli.exe" --seed 1 >/dev/null 2>&1 &
  game=$!
  # The window is up once its title is there (a minute at most: wine starts slowly on a busy
  # machine).
  for _ in $(seq 600); do
    xdotool search --name '^porssipeli' >/dev/null 2>&1 && break
    sleep 0.1
  done
  xdotool search --name '^porssipeli' >/dev/null 2>&1 || fail "the game's window never came up"
  # (No wineserver -w here: it would wait for the game.)
  wine "$setup" /S
  status=$?
  [ "$status" = 2 ] || fail "the installer over a running game ended with $status, not 2"
  # In place (_?=), as a script waits for it: the uninstaller's own status.
  wine "$dir/uninstall.exe" /S "_?=$windows_dir"
  status=$?
  [ "$status" = 2 ] || fail "the uninstaller beside a running game ended with $status, not 2"
  [ -f "$dir/porssipeli.exe" ] || fail "the uninstaller removed the running game"
  kill "$game"
  wait "$game" 2>/dev/null
  wineserver -w
else
  echo "no Xvfb or xdotool: the running game's refusals are not tried"
fi

# 5. The uninstaller: every file and entry goes, the state folder stays.
state=$localappdata/porssipeli
mkdir -p "$state"
echo "kept" >"$state/marker"
wine "$dir/uninstall.exe" /S
wineserver -w
[ ! -e "$dir" ] || fail "the uninstaller left $(ls -A "$dir")"
[ ! -e "$menu" ] || fail "the uninstaller left the Start-menu folder"
[ "$(apps_entries)" = 0 ] || fail "the uninstaller left the Apps entry"
[ -f "$state/marker" ] || fail "the uninstaller removed the state folder"
finish installer
