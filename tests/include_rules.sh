#!/usr/bin/env bash
# The include rules of the house: which folder may include which, and where SDL, libpng, JSON,
# option libraries and emscripten may appear. Prints every breach and fails if there is one.
set -u
root=${1:-.}
cd "$root/src" || exit 2
status=0
breach() { echo "include rule: $*"; status=1; }

# Folders each folder may include from (itself always allowed).
declare -A allowed=(
  [platform]=""
  [state]="platform"
  [names]="state platform"
  [market]="state platform"
  [screen]="market state platform"
  [game]="screen market names state platform"
  [shell]="game screen market names state platform"
)
# Platform headers that game-side folders may include: the one boundary header.
game_side="state names market screen game"

for folder in "${!allowed[@]}"; do
  [ -d "$folder" ] || continue
  while IFS= read -r hit; do
    file=${hit%%:*}
    inc=$(sed -E 's/.*#\s*include\s*[<"]([^">]+)[">].*/\1/' <<<"$hit")
    case "$inc" in
      SDL*|SDL2/*) [[ $folder == shell || ( $folder == platform && $file == platform/sdl_* ) ]] || breach "$file includes $inc (SDL only in platform/sdl_* and shell)";;
      png.h|libpng*) [[ $file == platform/png.cpp ]] || breach "$file includes $inc (libpng only in platform/png.cpp)";;
      nlohmann/*|CLI/*) [[ $folder == shell ]] || breach "$file includes $inc (JSON and option libraries only in shell)";;
      emscripten*) [[ $file == platform/web_* ]] || breach "$file includes $inc (emscripten only in platform/web_*)";;
    esac
    top=${inc%%/*}
    [[ $inc == */* && -d $top ]] || continue
    [[ $top == "$folder" ]] && continue
    if [[ " ${allowed[$folder]} " != *" $top "* ]]; then
      breach "$file includes $inc ($folder may not include $top)"
    elif [[ $top == platform && " $game_side " == *" $folder "* && $inc != platform/platform.h ]]; then
      breach "$file includes $inc (game code reaches the platform only through platform/platform.h)"
    fi
  done < <(grep -rnE '^\s*#\s*include' "$folder" --include='*.h' --include='*.cpp' | sed -E 's/^([^:]+):[0-9]+:/\1:/')
done
# The game folders are the same code for every target: only platform and shell know the web build.
for folder in $game_side; do
  [ -d "$folder" ] || continue
  while IFS= read -r hit; do
    breach "${hit%%:*} names the web toolchain (only platform and shell know the target)"
  done < <(grep -rnE '__EMSCRIPTEN__|emscripten' "$folder" --include='*.h' --include='*.cpp')
done
[ $status -eq 0 ] && echo "include rules hold"
exit $status
