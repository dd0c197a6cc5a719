#!/usr/bin/env bash
# The include rules of the house: which folder may include which, and where SDL, libpng, JSON,
# option libraries and emscripten may appear; the game folders take only an allow-list of
# standard headers, reach the platform only through platform/platform.h, and neither allocate
# nor throw. Prints every breach and fails if there is one.
set -u
root=${1:-.}
cd "$root/src" || exit 2
status=0
breach() { echo "include rule: $*"; status=1; }
# The code is read with perl (Debian's perl-base, always there): without it nothing could be checked.
command -v perl >/dev/null || { echo "include rules: perl is needed to read the code"; exit 2; }

# Folders each folder may include from (itself always allowed). A subfolder is a room of its own.
declare -A allowed=(
  [platform]=""
  [state]="platform"
  [names]="state platform"
  [market]="state platform"
  [screen]="market state platform"
  [game]="screen market names state platform"
  [host]="platform"
  [display]="platform host"
  [display/sdl]="display platform host"
  [display/web]="display platform host"
  [run]="platform host display state"
  [shell]="game screen market names state platform run host display display/sdl display/web"
)
# The folders of the game proper: the same code for every target, within the tick loop's reach.
game_side="state names market screen game"
# Standard headers that neither allocate nor do I/O: all the game folders may include.
std_allowed="algorithm array charconv cmath cstddef cstdint cstring initializer_list iterator limits
  numeric optional string_view type_traits utility"
# Tokens that allocate or throw, the allocating algorithms of <algorithm> among them.
banned_tokens="new|malloc|calloc|realloc|aligned_alloc|strdup|throw|stable_sort|stable_partition|inplace_merge"
# What the host takes of the platform: the code page 437 codec and the screen's pixels.
host_takes="platform/cp437.h platform/cp437_text.h platform/screen.h"
# The rooms that make no system call of their own (the host and the displays make them), and the
# headers that would let them.
no_system_calls="run shell"
system_headers='^(unistd\.h|fcntl\.h|dirent\.h|sys/.*|csignal|signal\.h|fstream|filesystem|windows\.h)$'

# Every folder holding code is a room the rules know; so is every folder at the top.
while IFS= read -r folder; do
  folder=${folder#./}
  if [[ $folder != */* ]] || compgen -G "$folder/*.h" >/dev/null || compgen -G "$folder/*.cpp" >/dev/null; then
    [ -n "${allowed[$folder]+set}" ] || breach "$folder/ is a folder the rules do not know (add it to include_rules.sh)"
  fi
done < <(find . -mindepth 1 -type d | sort)

# Every #include of a folder's own files (not its subfolders') as "file<TAB>what": what is <name>,
# "name", or the raw rest of the line (a macro, #include_next).
includes() {
  find "$1" -maxdepth 1 -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z |
    xargs -0 -r grep -nE '^\s*#\s*include' /dev/null |
    sed -E 's/^([^:]+):[0-9]+:\s*#\s*include\s*/\1\t/; s/\s*(\/\/.*|\/\*.*)?$//'
}

# The room an include of the house belongs to: its folder where that is a room, else the top one.
room_of() {
  local dir=${1%/*}
  if [ -n "${allowed[$dir]+set}" ]; then echo "$dir"; else echo "${1%%/*}"; fi
}

for folder in "${!allowed[@]}"; do
  [ -d "$folder" ] || continue
  game=false
  [[ " $game_side " == *" $folder "* ]] && game=true
  if $game; then
    while IFS= read -r file; do
      breach "$file: game folders hold only .h and .cpp files, so that these rules see all their code"
    done < <(find "$folder" -type f ! -name '*.h' ! -name '*.cpp')
  fi
  while IFS=$'\t' read -r file what; do
    case "$what" in
      \<*\>|\"*\") inc=${what:1:${#what}-2};;
      *) $game && breach "$file includes $what (game code includes only <header> or \"file\")"; continue;;
    esac
    case "$inc" in
      SDL*|SDL2/*) [[ $folder == display/sdl ]] || breach "$file includes $inc (SDL only in display/sdl)";;
      png.h|libpng*) [[ $file == host/png.cpp ]] || breach "$file includes $inc (libpng only in host/png.cpp)";;
      nlohmann/*) [[ $folder == shell ]] || breach "$file includes $inc (the JSON library only in shell)";;
      emscripten*) [[ $folder == display/web ]] || breach "$file includes $inc (emscripten only in display/web)";;
      windows.h|shellapi.h)
        [[ $file == host/*_windows.cpp || $folder == display || $folder == display/* ]] ||
          breach "$file includes $inc (Windows' headers only in host/*_windows.cpp and display/)";;
    esac
    if [[ " $no_system_calls " == *" $folder "* && $what == \<*\> ]] && grep -qE "$system_headers" <<<"$inc"; then
      breach "$file includes <$inc> ($folder makes no system call of its own: ask host/)"
    fi
    top=${inc%%/*}
    if [[ $inc == */* && -d $top ]]; then  # a folder of the house: the arrows decide
      room=$(room_of "$inc")
      [[ $room == "$folder" ]] && continue
      if [[ " ${allowed[$folder]} " != *" $room "* ]]; then
        breach "$file includes $inc ($folder may not include $room)"
      elif $game && [[ $room == platform && $inc != platform/platform.h ]]; then
        breach "$file includes $inc (game code reaches the platform only through platform/platform.h)"
      elif [[ $folder == host && $room == platform && " $host_takes " != *" $inc "* ]]; then
        breach "$file includes $inc (host takes of the platform only: $host_takes)"
      fi
    elif $game; then
      [[ $what == \"* && $inc != */* && -f $(dirname "$file")/$inc ]] && continue  # a header beside it
      [[ " "$std_allowed" " == *[[:space:]]"$inc"[[:space:]]* ]] ||
        breach "$file includes $what (game code takes only these standard headers: $(echo $std_allowed))"
    fi
  done < <(includes "$folder")
done

# What platform.h brings into the game is held to the same standard headers: platform.h and every
# platform header it includes, on down.
seen=" "
todo="platform/platform.h"
while [ -n "$todo" ]; do
  set -- $todo
  header=$1
  shift
  todo="$*"
  [[ $seen == *" $header "* ]] && continue
  seen+="$header "
  [ -f "$header" ] || { breach "$header, which the game's platform headers include, is missing"; continue; }
  while IFS=$'\t' read -r file what; do
    inc=${what:1:${#what}-2}
    case "$what" in
      \"platform/*\") todo+=" $inc";;
      \<*\>) [[ " "$std_allowed" " == *[[:space:]]"$inc"[[:space:]]* ]] ||
        breach "$file includes $what, which reaches the game through platform.h (only: $(echo $std_allowed))";;
      *) breach "$file includes $what (the game's platform headers include only <header> or \"platform/...\")";;
    esac
  done < <(grep -nE '^\s*#\s*include' "$header" | sed -E "s|^[0-9]+:\s*#\s*include\s*|$header\t|; s/\s*(\/\/.*|\/\*.*)?$//")
done

# The game folders know no target.
for folder in $game_side; do
  [ -d "$folder" ] || continue
  while IFS= read -r hit; do
    breach "${hit%%:*} names the web toolchain (the game folders know no target)"
  done < <(grep -rnE '__EMSCRIPTEN__|emscripten' "$folder" --include='*.h' --include='*.cpp')
done

# A file's code without its comments, and its literals emptied to "": the line breaks stay, so
# the lines keep their numbers. Raw strings, prefixes, escapes, line splices and digit
# separators (1'000) are read as the compiler reads them.
code_only() {
  perl -0777 -ne '
    my $out = "";
    while (m{\G(?:
        (?<c> //(?:[^\n\\]|\\.)* | /\*.*?(?:\*/|\z) )
      | (?<l> (?:u8|[uUL])?R"(?<d>[^()\\\s"]{0,16})\(.*?\)\k<d>"
            | (?:u8|[uUL])?"(?:\\.|[^"\\\n])*"
            | (?:u8|[uUL])?\x27(?:\\.|[^\x27\\\n])*\x27 )
      | (?<t> \.?[0-9](?:[eEpP][+-]|\x27[0-9A-Za-z_]|[0-9A-Za-z_.])* | [A-Za-z_][A-Za-z_0-9]* | . )
      )}gsx) {
      if (defined $+{t}) { $out .= $+{t}; next; }
      my $text = defined $+{c} ? $+{c} : $+{l};
      $out .= (defined $+{c} ? " " : "\"\"") . ("\n" x ($text =~ tr/\n//));
    }
    print $out;' "$1"
}

# Nor do they allocate or throw.
for folder in $game_side; do
  [ -d "$folder" ] || continue
  while IFS= read -r file; do
    while IFS=: read -r line token; do
      breach "$file:$line uses $token (game code neither allocates nor throws)"
    done < <(code_only "$file" | grep -nowE "$banned_tokens")
  done < <(find "$folder" -name '*.h' -o -name '*.cpp' | sort)
done
# platform.h offers the game the calls it makes and no more: every function it declares is named
# in the game folders' code; what only the shell and tests call lives in the headers beside it.
game_code=$(for folder in $game_side; do
  [ -d "$folder" ] && find "$folder" -name '*.h' -o -name '*.cpp' | sort | while IFS= read -r f; do code_only "$f"; done
done)
if [ -f platform/platform.h ]; then
  while IFS= read -r name; do
    grep -qw -- "$name" <<<"$game_code" ||
      breach "platform/platform.h offers $name, which no game folder calls (it belongs in another platform header)"
  done < <(code_only platform/platform.h | perl -ne 'print "$1\n" if /^(?:inline\s+|constexpr\s+)*[\w:<>]+[\s*&]+(\w+)\s*\(/')
fi
[ $status -eq 0 ] && echo "include rules hold"
exit $status
