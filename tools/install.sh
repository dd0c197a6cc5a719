#!/usr/bin/env bash
# `make install` and `make uninstall`. Install copies an existing build (it never builds) under
# DESTDIR + PREFIX and keeps a record in the build folder of every file it put there and every
# folder it had to make; uninstall removes exactly those files and, of those folders, the ones
# left empty. A file that a Debian package owns (dpkg-query -S) is never overwritten or removed.
#   install.sh install|uninstall BUILD_DIR PREFIX      (DESTDIR from the environment)
set -eu
# What it makes is for every user to read, whatever the caller's umask.
umask 022
action=$1
build=$2
prefix=$3
destdir=${DESTDIR:-}
root=$destdir$prefix
me="make $action"

# One record per place installed to, named after it.
record=$build/installed$(printf '%s' "$root" | tr -c 'A-Za-z0-9.-' _).txt

# owner PATH: the Debian package that owns PATH, if any.
owner() {
  command -v dpkg-query >/dev/null || return 1
  dpkg-query -S "$1" 2>/dev/null | sed -n '1s/: .*//p' | grep .
}

# Files written as root into a user's build folder would stop that user's next build: they are
# given back to the folder's owner.
give_back_build() {
  [ "$(id -u)" -eq 0 ] || return 0
  find "$build" ! -user "$(stat -c %u "$build")" -exec chown -h --reference="$build" {} +
}

install_build() {
  if [ ! -f "$build/cmake_install.cmake" ] || [ ! -x "$build/porssipeli" ]; then
    echo "$me: there is no build in $build/ to install: run make build first (as yourself, not root)" >&2
    exit 1
  fi
  # What the build installs, learned from an install into a scratch folder; a build made without
  # its icons or manual page fails here, before anything is touched.
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"; give_back_build' EXIT
  if ! DESTDIR=$scratch/root cmake --install "$build" --prefix "$prefix" >"$scratch/log" 2>&1; then
    echo "$me: the build in $build/ is not complete: run make build first (as yourself, not root)" >&2
    exit 1
  fi
  local files
  files=$(cd "$scratch/root$prefix" && find . ! -type d | sed 's|^\.||' | sort)

  local file dir created=""
  while IFS= read -r file; do
    if pkg=$(owner "$root$file"); then
      echo "$me: $root$file belongs to the Debian package $pkg; remove the package or choose another PREFIX" >&2
      exit 1
    fi
    dir=$(dirname "$root$file")
    while [ ! -e "$dir" ] && ! grep -qxF "dir $dir" <<<"$created"; do
      created+="dir $dir"$'\n'
      dir=$(dirname "$dir")
    done
  done <<<"$files"

  local status=0
  if ! DESTDIR=$destdir cmake --install "$build" --prefix "$prefix" >"$scratch/log" 2>&1; then
    cat "$scratch/log" >&2
    echo "$me: cmake --install failed; make uninstall removes what it may have put there" >&2
    status=1
  fi
  rm -f "$build/install_manifest.txt"
  # The record: what this install put there, with what an earlier install into the same place
  # recorded, each line once.
  {
    [ -f "$record" ] && grep -v '^#' "$record"
    sed "s|^|file $root|" <<<"$files"
    printf '%s' "$created"
  } | sort -u >"$scratch/record"
  { echo "# make install under $root"; cat "$scratch/record"; } >"$record"
  [ $status -eq 0 ] || exit $status
  echo "installed $(wc -l <<<"$files") files under $root; make uninstall (same PREFIX and DESTDIR) removes them"
}

uninstall() {
  if [ ! -f "$record" ]; then
    echo "$me: make install recorded nothing under $root: nothing removed"
    return 0
  fi
  local kind path removed=0 pkg
  while read -r kind path; do
    [ "$kind" = file ] || continue
    if pkg=$(owner "$path"); then
      echo "kept $path: it belongs to the Debian package $pkg"
    elif [ -f "$path" ] || [ -L "$path" ]; then
      rm -f "$path"
      removed=$((removed + 1))
    fi
  done <"$record"
  # Deepest folders first, and only the empty ones.
  sed -n 's/^dir //p' "$record" | awk '{print gsub("/", "/") "\t" $0}' | sort -rn | cut -f2- |
    while IFS= read -r path; do rmdir "$path" 2>/dev/null || true; done
  rm -f "$record"
  echo "removed $removed files under $root"
}

case $action in
  install) install_build ;;
  uninstall) uninstall ;;
  *)
    echo "usage: install.sh install|uninstall BUILD_DIR PREFIX" >&2
    exit 2
    ;;
esac
