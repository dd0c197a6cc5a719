#!/bin/bash
# tools/take-window-pictures.sh BIN OUTDIR: the pictures of docs/images, taken from the window
# under Xvfb (xwd, netpbm): the F1 guide in English and Finnish, the pause sign, and the offer of
# a saved game over the title screen in both languages.
set -u
BIN=$1; OUT=$2; mkdir -p "$OUT"
shot() { # lang name keys...
  local lang=$1 name=$2; shift 2
  local disp=:77
  Xvfb $disp -screen 0 1400x1050x24 >/dev/null 2>&1 & local xp=$!
  sleep 1
  local home; home=$(mktemp -d)
  DISPLAY=$disp HOME=$home LANG=$lang LC_ALL= LC_MESSAGES= "$BIN" --seed 42 --scale 2 >/dev/null 2>&1 & local gp=$!
  sleep 2
  local win; win=$(DISPLAY=$disp xdotool search --sync --pid $gp 2>/dev/null | head -1)
  DISPLAY=$disp xdotool windowactivate --sync $win 2>/dev/null; DISPLAY=$disp xdotool windowfocus $win
  for k in "$@"; do DISPLAY=$disp xdotool key --window $win "$k"; sleep 1.2; done
  sleep 1
  DISPLAY=$disp xwd -silent -id $win | xwdtopnm 2>/dev/null | pnmtopng > "$OUT/$name.png"
  kill $gp; sleep 0.5; kill $xp; wait 2>/dev/null; rm -rf "$home"
}
# offer LANG NAME: a game played a while from a key script and ended by a signal (a close), then
# a plain start, which offers it.
offer() {
  local lang=$1 name=$2
  local disp=:77
  Xvfb $disp -screen 0 1400x1050x24 >/dev/null 2>&1 & local xp=$!
  sleep 1
  local home; home=$(mktemp -d)
  printf 'seed 4242\n0 space\n0 space\n40 down\n300 right\n' >"$home/start.keys"
  DISPLAY=$disp HOME=$home LANG=$lang LC_ALL= LC_MESSAGES= "$BIN" --keys "$home/start.keys" --scale 2 >/dev/null 2>&1 & local gp=$!
  sleep 2
  local win; win=$(DISPLAY=$disp xdotool search --sync --pid $gp 2>/dev/null | head -1)
  DISPLAY=$disp xdotool key --window $win Down; sleep 1.5
  kill -TERM $gp; wait $gp 2>/dev/null
  DISPLAY=$disp HOME=$home LANG=$lang LC_ALL= LC_MESSAGES= "$BIN" --scale 2 >/dev/null 2>&1 & gp=$!
  sleep 2
  win=$(DISPLAY=$disp xdotool search --sync --pid $gp 2>/dev/null | head -1)
  sleep 1
  DISPLAY=$disp xwd -silent -id $win | xwdtopnm 2>/dev/null | pnmtopng > "$OUT/$name.png"
  kill $gp; sleep 0.5; kill $xp; wait 2>/dev/null; rm -rf "$home"
}
shot en_GB.UTF-8 guide-en space space F1
shot fi_FI.UTF-8 guide-fi space space F1
shot en_GB.UTF-8 pause space space p
offer en_GB.UTF-8 offer-en
offer fi_FI.UTF-8 offer-fi
