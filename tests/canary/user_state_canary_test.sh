#!/usr/bin/env bash
# The canary script against homes of its own: an untouched canary passes and goes, leaving the
# folder as it was; one changed, touched or removed fails the check; a file of its name that is
# not the suite's is never replaced or removed; a folder it made goes with it.
set -u
script=${1:?the canary script}
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
# Runs the script with HOME set to a fresh home and XDG_STATE_HOME unset; its status.
canary() { env -u XDG_STATE_HOME HOME="$home" bash "$script" "$1" "$build" >/dev/null 2>&1; }

# Each row: what is done to the canary between place and check, and the check's status.
rows=(
  "true:0"
  "echo '50 up' >>\"\$canary\":1"
  "touch -d 2020-01-01 \"\$canary\":1"
  "rm \"\$canary\":1"
  "printf x >\"\$canary\":1"
)
n=0
for row in "${rows[@]}"; do
  n=$((n + 1))
  action=${row%:*} want=${row##*:}
  home=$root/home$n build=$root/build$n
  mkdir -p "$home" "$build"
  canary place || fail "row $n: place failed"
  canary=$(ls "$home"/.local/state/porssipeli/*.keys 2>/dev/null)
  [ -n "$canary" ] || fail "row $n: no canary placed"
  eval "$action"
  canary check
  got=$?
  [ "$got" = "$want" ] || fail "row $n ($action): check gave $got, not $want"
  [ "$want" = 0 ] && [ -e "$home/.local" ] && fail "row $n: the folders it made stayed"
done

# A folder of the user's, with a game of theirs, stays with it; a file of the canary's name that is
# not the suite's is refused and left as it is.
home=$root/user build=$root/build-user
mkdir -p "$home/.local/state/porssipeli" "$build"
echo "seed 1" >"$home/.local/state/porssipeli/game-2001-01-01_10-00-00.keys"
canary place && canary check || fail "the user's folder: place and check"
[ "$(ls "$home/.local/state/porssipeli")" = "game-2001-01-01_10-00-00.keys" ] ||
  fail "the user's folder changed: $(ls "$home/.local/state/porssipeli")"
canary place
name=$(ls "$home/.local/state/porssipeli" | grep canary)
canary check
echo "mine" >"$home/.local/state/porssipeli/$name"
canary place && fail "a foreign file of the canary's name was taken"
[ "$(cat "$home/.local/state/porssipeli/$name")" = mine ] || fail "a foreign file of the canary's name changed"

[ "$failures" = 0 ] && echo "the canary catches what it is for"
exit $((failures > 0))
