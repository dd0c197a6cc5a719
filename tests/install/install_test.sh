#!/usr/bin/env bash
# Installs a build into temporary DESTDIRs, as `make install` does, and checks what lands there:
# every file where Debian expects it and nothing else, the installed game running, the desktop
# entry and the AppStream metadata valid and naming what was installed, the manual page rendering
# without a warning, every icon a PNG of its stated size, and one version everywhere.
#   install_test.sh BUILD_DIR VERSION
set -u
build=$1
version=$2
source "$(dirname "$0")/common.sh"

# install PREFIX ROOT: cmake --install of the build under DESTDIR=ROOT.
install_into() {
  if ! DESTDIR="$2" cmake --install "$build" --prefix "$1" >"$work/install.log" 2>&1; then
    cat "$work/install.log"
    return 1
  fi
}

# The files under ROOT, relative to PREFIX, and any outside it.
check_files() {
  local prefix=$1 root=$2
  local installed
  installed=$(cd "$root$prefix" && find . -type f -o -type l | sed 's|^\./||' | sort)
  if [ "$installed" != "$(expected_files)" ]; then
    fail "the files installed under $prefix differ from installed_files.txt:"
    diff <(expected_files) <(printf '%s\n' "$installed") | sed 's/^/    /'
  fi
  local outside
  outside=$(find "$root" -type f -not -path "$root$prefix/*")
  [ -z "$outside" ] || fail "files outside the prefix $prefix: $outside"
  while IFS= read -r file; do
    local want=644
    [ "$file" = games/porssipeli ] && want=755
    local mode
    mode=$(stat -c %a "$root$prefix/$file" 2>/dev/null) || continue
    [ "$mode" = "$want" ] || fail "$file has mode $mode, not $want"
  done < <(expected_files)
}

check_game_runs() {
  local game=$1
  local out
  out=$("$game" --version 2>&1)
  [ "$out" = "porssipeli $version" ] || fail "--version printed '$out', not 'porssipeli $version'"
  printf '0 space\n0 space\n' >"$work/screens.keys"
  if ! "$game" --headless --seed 5 --max-days 2 --keys "$work/screens.keys" \
    --dump-state "$work/dump.json" >"$work/game.out" 2>"$work/game.err"; then
    fail "the installed game did not end a seeded headless game with status 0"
    cat "$work/game.err"
  fi
  grep -q '^Pelin teki: ' "$work/game.out" || fail "the installed game printed no farewell"
  grep -Eq '"seed": 5,' "$work/dump.json" || fail "the dump does not hold seed 5"
  grep -Eq '"days_run": 2,' "$work/dump.json" || fail "the dump does not hold 2 days run"
}

# group_key FILE GROUP KEY: the value of KEY (a sed pattern) in the [GROUP] of a desktop entry.
group_key() {
  sed -n "/^\[$2\]\$/,/^\[/s/^$3=//p" "$1"
}

# check_desktop_entry ROOT PREFIX: valid, and Exec names the binary this install put there.
check_desktop_entry() {
  local root=$1 prefix=$2
  local entry=$root$prefix/share/applications/porssipeli.desktop
  desktop-file-validate "$entry" || fail "desktop-file-validate refuses $entry"
  local exec
  exec=$(group_key "$entry" 'Desktop Entry' Exec)
  [ "$exec" = "$prefix/games/porssipeli" ] || fail "Exec is '$exec', not $prefix/games/porssipeli"
  [ -x "$root$exec" ] || fail "Exec names $exec, which was not installed"
  # The menu's ways back into the saved game and the list of past games.
  grep -qx 'Actions=continue;games;' "$entry" || fail "the entry has not the Continue and Past games actions"
  local action id args id_args
  for id_args in 'continue|--continue --window' 'games|--games --window'; do
    id=${id_args%%|*} args=${id_args#*|}
    action=$(group_key "$entry" "Desktop Action $id" Exec)
    [ "$action" = "$prefix/games/porssipeli $args" ] ||
      fail "the $id action runs '$action', not $prefix/games/porssipeli $args"
    [ -n "$(group_key "$entry" "Desktop Action $id" 'Name\[fi\]')" ] ||
      fail "the $id action has no Finnish name"
  done
  local icon
  icon=$(sed -n 's/^Icon=//p' "$entry")
  [ -f "$root$prefix/share/icons/hicolor/48x48/apps/$icon.png" ] || fail "no icon named '$icon'"
  grep -qx 'Categories=Game;StrategyGame;' "$entry" || fail "the entry is not in Game;StrategyGame;"
  grep -qx 'Terminal=false' "$entry" || fail "the entry does not say Terminal=false"
  grep -q '^Comment=.' "$entry" || fail "the entry has no English comment"
  grep -q '^Comment\[fi\]=.' "$entry" || fail "the entry has no Finnish comment"
}

check_metainfo() {
  local share=$1
  local id
  id=$(identity appstream_id)
  local meta=$share/metainfo/$id.metainfo.xml
  appstreamcli validate --pedantic --no-net "$meta" || fail "appstreamcli refuses the AppStream metadata"
  grep -q "<id>$id</id>" "$meta" || fail "the component ID is not $id"
  # No address of the project's until it has a real home: the identity's are placeholders.
  if grep -q '<url\|<screenshot' "$meta" && grep -q '^homepage=https://example\.org' "$source_dir/packaging/identity"; then
    fail "the metadata names a placeholder URL"
  fi
  grep -q 'continue the game later from the menu' "$meta" ||
    fail "the metadata does not say that a game is saved and can be continued"
  local launchable icon
  launchable=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$meta")
  [ -f "$share/applications/$launchable" ] || fail "the metadata launches '$launchable', not installed"
  icon=$(sed -n 's|.*<icon type="stock">\(.*\)</icon>.*|\1|p' "$meta")
  [ -f "$share/icons/hicolor/64x64/apps/$icon.png" ] || fail "the metadata's icon '$icon' is not installed"
  local release
  release=$(sed -n 's|.*<release version="\([^"]*\)".*|\1|p' "$meta" | head -n 1)
  [ "$release" = "$version" ] || fail "the metadata's latest release is '$release', not $version"
}

check_manual_page() {
  local page=$1
  local rendered
  rendered=$(LC_ALL=C.UTF-8 MANWIDTH=80 MAN_DISABLE_SECCOMP=1 man --warnings -l "$page" 2>"$work/man.err")
  if [ -s "$work/man.err" ]; then
    fail "the manual page renders with warnings:"
    sed 's/^/    /' "$work/man.err"
  fi
  for section in NAME SYNOPSIS DESCRIPTION OPTIONS KEYS "KEY SCRIPTS" ENVIRONMENT FILES \
    "EXIT STATUS" EXAMPLES; do
    grep -qx "$section" <<<"$rendered" || fail "the manual page has no section $section"
  done
  grep -q "^\.TH PORSSIPELI 6 [^ ]* \"porssipeli $version\"" <(zcat "$page") ||
    fail "the manual page's title line does not name version $version"
}

# Every icon a PNG whose header gives the size its directory names.
check_icons() {
  local icons=$1/share/icons/hicolor
  for png in "$icons"/*/apps/porssipeli.png; do
    local dir size signature width height
    dir=$(basename "$(dirname "$(dirname "$png")")")
    size=${dir%%x*}
    signature=$(od -An -tx1 -N8 "$png" | tr -d ' \n')
    [ "$signature" = 89504e470d0a1a0a ] || fail "$dir icon is not a PNG"
    width=$(od -An -tu1 -j16 -N4 "$png" | awk '{print $1*16777216 + $2*65536 + $3*256 + $4}')
    height=$(od -An -tu1 -j20 -N4 "$png" | awk '{print $1*16777216 + $2*65536 + $3*256 + $4}')
    [ "$dir" = "${size}x${size}" ] && [ "$width" = "$size" ] && [ "$height" = "$size" ] ||
      fail "$dir icon is ${width}x${height}"
  done
}

check_changelog() {
  local top
  top=$(zcat "$1" | head -n 1)
  [[ $top == "porssipeli ($version) "* ]] || fail "the changelog's latest entry is '$top', not $version"
}

# As the .deb lays it out: prefix /usr.
root=$work/root
if install_into /usr "$root"; then
  check_files /usr "$root"
  check_game_runs "$root/usr/games/porssipeli"
  check_desktop_entry "$root" /usr
  check_metainfo "$root/usr/share"
  check_manual_page "$root/usr/share/man/man6/porssipeli.6.gz"
  check_icons "$root/usr"
  check_changelog "$root/usr/share/doc/porssipeli/changelog.gz"
else
  fail "cmake --install into $root failed"
fi

# `make install`'s default prefix: the same files, and the desktop entry follows the prefix.
local_root=$work/local
if install_into /usr/local "$local_root"; then
  check_files /usr/local "$local_root"
  check_desktop_entry "$local_root" /usr/local
else
  fail "cmake --install into $local_root failed"
fi

# make install and make uninstall (tools/install.sh) into a stage, with a stand-in dpkg-query
# that says the paths listed in $owned belong to a package.
installer=$source_dir/tools/install.sh
owned=$work/owned
: >"$owned"
mkdir -p "$work/bin"
printf '%s\n' '#!/bin/sh' \
  '[ "$1" = -S ] && grep -qxF "$2" "$OWNED_LIST" && { echo "somepackage: $2"; exit 0; }' \
  'echo "dpkg-query: no path found matching pattern $2" >&2; exit 1' >"$work/bin/dpkg-query"
chmod +x "$work/bin/dpkg-query"
run_installer() { PATH=$work/bin:$PATH OWNED_LIST=$owned DESTDIR=$stage bash "$installer" "$@"; }
stage=$work/stage
# Folders and a file that were there before: the uninstall leaves them, empty or not.
mkdir -p "$stage/usr/local/share/doc" "$stage/usr/local/share/man"
echo other >"$stage/usr/local/share/doc/other.txt"
before=$(find "$stage" | sort)
staged() { expected_files | sed "s|^|$stage/usr/local/|"; }
left() { staged | while IFS= read -r f; do [ -e "$f" ] && echo "$f"; done; }

# Under a umask of 077 (root's on some systems) too, what it makes is for every user to read.
if (umask 077 && run_installer install "$build" /usr/local >"$work/inst.out" 2>&1); then
  hidden=$(find "$stage/usr/local" \( -type d ! -perm 755 \) -o \( -type f ! -perm -444 \))
  [ -z "$hidden" ] || fail "make install under umask 077 made what users cannot read: $hidden"
  [ -z "$(comm -13 <(find "$stage" -type f | sort) <(staged | sort))" ] ||
    fail "make install left out files: $(comm -13 <(find "$stage" -type f | sort) <(staged | sort))"
  [ ! -e "$build/install_manifest.txt" ] || fail "make install left install_manifest.txt in the build"
  run_installer uninstall "$build" /usr/local >"$work/uninst.out" 2>&1 || fail "make uninstall failed"
  [ "$(find "$stage" | sort)" = "$before" ] ||
    fail "make uninstall did not leave the stage as it was: $(diff <(echo "$before") <(find "$stage" | sort))"
else
  fail "make install into $stage failed: $(cat "$work/inst.out")"
fi

# A file that belongs to a package by the time of the uninstall is kept, and named.
kept=$stage/usr/local/games/porssipeli
if run_installer install "$build" /usr/local >"$work/inst.out" 2>&1; then
  echo "$kept" >"$owned"
  run_installer uninstall "$build" /usr/local >"$work/uninst.out" 2>&1 || fail "make uninstall failed"
  [ "$(left)" = "$kept" ] || fail "make uninstall with a packaged file left: $(left)"
  grep -qF "kept $kept: it belongs to the Debian package somepackage" "$work/uninst.out" ||
    fail "make uninstall did not say it kept $kept: $(cat "$work/uninst.out")"
  rm -f "$kept"
  rmdir "$(dirname "$kept")"
  : >"$owned"
else
  fail "make install into $stage failed: $(cat "$work/inst.out")"
fi

# An install over a file a package owns is refused before anything is copied.
echo "$stage/usr/local/share/man/man6/porssipeli.6.gz" >"$owned"
if run_installer install "$build" /usr/local >"$work/inst.out" 2>&1; then
  fail "make install overwrote a packaged file"
fi
grep -q "porssipeli.6.gz belongs to the Debian package somepackage" "$work/inst.out" ||
  fail "make install did not name the packaged file: $(cat "$work/inst.out")"
[ -z "$(left)" ] || fail "a refused make install copied: $(left)"
: >"$owned"

# Without a build, one line and nothing installed; without a record, nothing removed.
mkdir -p "$work/no-build"
if run_installer install "$work/no-build" /usr/local >"$work/inst.out" 2>&1; then
  fail "make install without a build succeeded"
fi
[ "$(wc -l <"$work/inst.out")" = 1 ] && grep -q "there is no build in" "$work/inst.out" ||
  fail "make install without a build said: $(cat "$work/inst.out")"
run_installer uninstall "$work/no-build" /usr/local >"$work/uninst.out" 2>&1 ||
  fail "make uninstall without a record failed"
grep -q "nothing removed" "$work/uninst.out" || fail "make uninstall without a record said: $(cat "$work/uninst.out")"
[ "$(find "$stage" | sort)" = "$before" ] || fail "the installer changed the stage without a build or record"

finish install
