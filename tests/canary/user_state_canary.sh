#!/usr/bin/env bash
# The canary of the user's own state folder: `place BUILD` puts a game of the test suite's own
# name into the state folder the user's games are in (XDG_STATE_HOME, else ~/.local/state, as the
# program finds it) before the tests; `check BUILD` after them fails unless the canary is there
# byte for byte and untouched (its time too), so that a test whose game read or wrote the user's
# own games shows. Nothing of the user's is changed: the canary is removed again only when it is
# the suite's own (its first lines), and the folders the suite made are removed only when empty.
set -u
what=${1:?place or check}
build=${2:?the build folder}
if [ -n "${XDG_STATE_HOME:-}" ] && [ "${XDG_STATE_HOME#/}" != "$XDG_STATE_HOME" ]; then
  state=$XDG_STATE_HOME
elif [ -n "${HOME:-}" ] && [ "${HOME#/}" != "$HOME" ]; then
  state=$HOME/.local/state
else
  echo "no state folder of the user's (XDG_STATE_HOME and HOME unset or relative): no canary"
  exit 0
fi
folder=$state/porssipeli
# One name for each build folder, so that suites of two builds never take each other's canary.
id=$(printf '%s' "$(cd "$build" && pwd -P)" | cksum | cut -d' ' -f1)
canary=$folder/porssipeli-test-canary-$id.keys
head_line="# a canary of the tests in $(cd "$build" && pwd -P): they never touch it"
notes=$build/user-state-canary
ours() { [ -f "$canary" ] && [ "$(sed -n 2p "$canary")" = "$head_line" ]; }
fingerprint() { stat -c '%s %Y %y' "$canary" && cksum <"$canary"; }

case $what in
place)
  if [ -e "$canary" ] && ! ours; then
    echo "$canary is there and is not this suite's: left as it is" >&2
    exit 1
  fi
  # The outermost folder made here ("-" for none), so that the check takes away no more.
  made=-
  for dir in "$folder" "$(dirname "$folder")" "$(dirname "$(dirname "$folder")")" \
    "$(dirname "$(dirname "$(dirname "$folder")")")"; do
    [ -d "$dir" ] || made=$dir
  done
  mkdir -p -m 0700 "$folder" || exit 1
  # An unfinished game past the title screens: a plain --continue, a tidy or a --remove run
  # against this folder would take it, keep or remove it.
  printf 'seed 4242\n%s\n0 space\n0 space\n# at 0\n40 down\n# at 400\n' "$head_line" >"$canary.new" &&
    chmod 0600 "$canary.new" && mv "$canary.new" "$canary" || exit 1
  { echo "$made"; fingerprint; } >"$notes"
  echo "canary placed: $canary"
  ;;
check)
  if [ ! -f "$notes" ]; then
    echo "no canary was placed"
    exit 0
  fi
  made=$(head -n1 "$notes")
  status=0
  if ! ours; then
    echo "the canary $canary is gone or replaced: a test touched the user's state folder" >&2
    status=1
  elif [ "$(fingerprint)" != "$(tail -n +2 "$notes")" ]; then
    echo "the canary $canary was changed: a test touched the user's state folder" >&2
    status=1
  fi
  ours && rm -f "$canary"
  if [ "$made" != - ]; then
    dir=$folder
    while rmdir "$dir" 2>/dev/null && [ "$dir" != "$made" ]; do dir=$(dirname "$dir"); done
  fi
  rm -f "$notes"
  [ $status = 0 ] && echo "the canary is untouched"
  exit $status
  ;;
*)
  echo "place or check, not $what" >&2
  exit 2
  ;;
esac
