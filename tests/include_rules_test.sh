#!/usr/bin/env bash
# The include rules catch what they are for: each breach below, added to a copy of the sources,
# makes include_rules.sh fail with a line naming the file and the breach; code that only looks
# like a breach (in a comment or a literal, a longer name) leaves the rules holding.
set -u
rules=$(cd "$(dirname "$0")" && pwd)/include_rules.sh
root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# file (under src/) | line added at its end | what the report names (empty: the rules hold)
cases=(
  'market/market_day.cpp|#include <cstdio>|market/market_day.cpp includes <cstdio>'
  'game/clock.cpp|#include <ctime>|game/clock.cpp includes <ctime>'
  'screen/text.h|#include <cstdlib>|screen/text.h includes <cstdlib>'
  'names/word_table.h|#include <iostream>|names/word_table.h includes <iostream>'
  'state/arith.h|#  include <vector>|state/arith.h includes <vector>'
  'state/game_state.h|#include <stdio.h>|state/game_state.h includes <stdio.h>'
  'game/setup.cpp|#include "platform/screen.h"|only through platform/platform.h'
  'screen/panels.cpp|#include "../platform/screen.h"|screen may not include ..'
  'market/rankings.cpp|#include "screen/text.h"|market may not include screen'
  'state/same.h|#include "market/rankings.h"|state may not include market'
  'game/controls.cpp|#include PLATFORM_HEADER|game code includes only <header> or "file"'
  'names/industry_names.h|#include_next <cstdint>|game code includes only <header> or "file"'
  'game/run_game.cpp|#include <SDL.h>|SDL only in display/sdl'
  'host/png.cpp|#include <SDL.h>|SDL only in display/sdl'
  'display/pacing.cpp|#include "run/session.h"|display may not include run'
  'display/sdl/sdl_display.cpp|#include "run/key_recorder.h"|display/sdl may not include run'
  'display/web/web_display.h|#include "shell/window.h"|display/web may not include shell'
  'display/display.h|#include "display/sdl/sdl_display.h"|display may not include display/sdl'
  'host/console.cpp|#include "run/keyscript.h"|host may not include run'
  'host/paths.cpp|#include "game/run_game.h"|host may not include game'
  'host/png.cpp|#include "platform/graphics.h"|host takes of the platform only'
  'platform/screen.cpp|#include "host/quoting.h"|platform may not include host'
  'platform/keyboard.h|#include "display/display.h"|platform may not include display'
  'platform/crt.h|#include "run/session.h"|platform may not include run'
  'run/session.cpp|#include <unistd.h>|run makes no system call of its own'
  'run/keyscript.cpp|#include <sys/stat.h>|run makes no system call of its own'
  'run/continue_game.cpp|#include <filesystem>|run makes no system call of its own'
  'shell/app.cpp|#include <csignal>|shell makes no system call of its own'
  'shell/options.cpp|#include <fstream>|shell makes no system call of its own'
  'shell/dump.cpp|#include <windows.h>|shell makes no system call of its own'
  'shell/window.cpp|#include <signal.h>|shell makes no system call of its own'
  'host/console.cpp|#include <windows.h>|host/console.cpp includes windows.h (Windows'"'"' headers only in host/*_windows.cpp'
  'host/win32.h|#include <windows.h>|host/win32.h includes windows.h'
  'run/session.cpp|#include <windows.h>|run/session.cpp includes windows.h'
  'game/setup.cpp|#include <windows.h>|game/setup.cpp includes windows.h'
  'platform/crt.cpp|#include <shellapi.h>|platform/crt.cpp includes shellapi.h'
  'host/paths_windows.cpp|#include <windows.h>|'
  'display/pacing.cpp|#include <windows.h>|'
  'display/sdl/sdl_display.cpp|#include <windows.h>|'
  'run/journal/journal.cpp|int journal;|run/journal/ is a folder the rules do not know'
  'run/session.cpp|#include <cstdio>|'
  'display/sdl/sdl_display.cpp|#include "display/pacing.h"|'
  'host/console.cpp|#include "platform/cp437_text.h"|'
  'platform/crt.cpp|#include "game/run_game.h"|platform may not include game'
  'screen/chart.cpp|static int* counter = new int;|screen/chart.cpp:'
  'names/company_names.cpp|void* take() { return std::malloc(4); }|uses malloc'
  'market/market_day.cpp|inline void fail() { throw 1; }|uses throw'
  'game/questions.cpp|#define SORT(a, b) std::stable_sort(a, b)|uses stable_sort'
  'screen/layout.cpp|#ifdef __EMSCRIPTEN__|names the web toolchain'
  'game/table.inc|int table[4];|game folders hold only .h and .cpp files'
  'sound/beep.cpp|int beep;|sound/ is a folder the rules do not know'
  'platform/keys.h|#include <cstdio>|platform/keys.h includes <cstdio>, which reaches the game'
  'platform/run_control.h|#include "platform/cp437_text.h"|platform/cp437_text.h includes <string>, which reaches the game'
  'platform/platform.h|void initgraph(Screen& screen);|platform.h offers initgraph, which no game folder calls'
  'platform/platform.h|inline int32_t random_below(int32_t n) { return n; }|platform.h offers random_below'
  'game/clock.cpp|// new, malloc and throw belong to the shell /* throw */|'
  'screen/text.cpp|static const char* kSay = "new \" throw"; static const int renew = 1'"'"'000;|'
  'names/word_table.h|inline const auto kRaw = R"x(new )" throw)x"; inline char kQuote = '"'"'\'"'"''"'"';|'
  'screen/chart.h|inline char kQuote = '"'"'\'"'"''"'"'; inline int* leak = new int; inline char kX = '"'"'x'"'"';|screen/chart.h:'
  'market/rankings.h|inline int kMillion = 1'"'"'000'"'"'000; inline int* leak = new int; inline char kX = '"'"'x'"'"';|market/rankings.h:'
  'game/clock.h|inline const char* kRaw = R"(")"; inline int* leak = new int; inline const char* kS = "";|game/clock.h:'
  'game/setup.cpp|#include <cstdint>  // new|'
)

for entry in "${cases[@]}"; do
  IFS='|' read -r file line expected <<<"$entry"
  rm -rf "$work/src"
  cp -r "$root/src" "$work/src"
  mkdir -p "$(dirname "$work/src/$file")"
  printf '%s\n' "$line" >>"$work/src/$file"
  report=$(bash "$rules" "$work" 2>&1)
  rc=$?
  if [ -z "$expected" ]; then
    [ $rc -eq 0 ] && continue
    echo "FAIL: '$line' in $file is no breach, yet the rules failed:"
  else
    [ $rc -ne 0 ] && grep -qF -- "$expected" <<<"$report" && continue
    echo "FAIL: '$line' in $file should fail the rules with \"$expected\" (status $rc):"
  fi
  sed 's/^/    /' <<<"$report"
  failures=$((failures + 1))
done
[ $failures -eq 0 ] && echo "every breach caught, every look-alike passed (${#cases[@]} cases)"
[ $failures -eq 0 ]
