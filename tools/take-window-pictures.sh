#!/bin/bash
# tools/take-window-pictures.sh BIN OUTDIR: the pictures of docs/images, taken from the window
# under Xvfb (xvfb, xdotool, x11-apps's xwd, netpbm), each in Finnish and English: the F1 guide,
# the readable pause, the offer of a saved game over the title screen, the F2 list of kept games
# and its question before a removal, and the menus' Continue with no game saved.
# Every run has a home of its own; the user's folders are never read.
set -u
BIN=$(realpath "$1"); OUT=$2; mkdir -p "$OUT"
GOLDEN=$(dirname "$0")/../tests/e2e/golden
DISP=:77
Xvfb $DISP -screen 0 1400x1050x24 >/dev/null 2>&1 & XVFB=$!
trap 'kill $XVFB 2>/dev/null' EXIT
sleep 1
export DISPLAY=$DISP

# A fresh home: HOME and the XDG folders inside it.
new_home() {
  local home; home=$(mktemp -d)
  mkdir -p "$home/state/porssipeli" && chmod 700 "$home/state/porssipeli"
  echo "$home"
}
# game HOME LANG ARGS...: starts the game in that home, in that language's locale.
game() {
  local home=$1 lang=$2; shift 2
  HOME=$home XDG_STATE_HOME=$home/state XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data \
    LANG=$lang LC_ALL= LC_MESSAGES= "$BIN" --scale 2 "$@" >/dev/null 2>&1 &
  GAME=$!
  WIN=$(timeout 15 xdotool search --sync --pid $GAME 2>/dev/null | head -1)
  [ -n "$WIN" ] || { echo "no window: $*" >&2; return 1; }
  xdotool windowactivate --sync "$WIN" 2>/dev/null; xdotool windowfocus "$WIN"
  sleep 1.5
}
keys() { for k in "$@"; do xdotool key --window "$WIN" "$k"; sleep 1.2; done; }
take() { xwd -silent -id "$WIN" | xwdtopnm 2>/dev/null | pnmtopng >"$OUT/$1.png"; }
stop() { kill "$GAME" 2>/dev/null; wait "$GAME" 2>/dev/null; }
# Three kept games, from the tests' key scripts, each with a progress mark: games to continue.
keep_games() {
  local i=0 k
  for k in questions quiet_start speed_esc; do
    i=$((i + 1))
    { cat "$GOLDEN/$k.keys"; echo "# at 100000"; } >"$1/state/porssipeli/game-2026-12-2${i}_1${i}-00-00.keys"
  done
  HOME=$1 XDG_STATE_HOME=$1/state "$BIN" --games >/dev/null 2>&1  # their summaries, once
}

for pair in fi:fi_FI.UTF-8 en:en_GB.UTF-8; do
  lang=${pair%%:*} locale=${pair#*:}
  home=$(new_home)
  game "$home" "$locale" --seed 42; keys space space F1; take "guide-$lang"; stop
  game "$home" "$locale" --seed 42; keys space space Down p; take "pause-$lang"; stop
  # The offer: a game played a while from a key script and ended by a signal, then a plain start.
  printf 'seed 4242\n0 space\n0 space\n40 down\n300 right\n' >"$home/start.keys"
  game "$home" "$locale" --keys "$home/start.keys"; keys Down; stop
  game "$home" "$locale"; take "offer-$lang"; stop
  rm -rf "$home"

  home=$(new_home); keep_games "$home"
  game "$home" "$locale" --games --window; keys Down; take "list-$lang"
  keys Delete; take "list-remove-$lang"; stop
  rm -rf "$home"

  home=$(new_home)
  game "$home" "$locale" --continue --window && { take "no-saved-game-$lang"; stop; }
  rm -rf "$home"
done
ls -l "$OUT"
