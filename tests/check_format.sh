#!/usr/bin/env bash
# Fails when a C++ file of the repository differs from what clang-format makes of it.
set -u
clang_format=$1
cd "$2" || exit 2
files=$(git ls-files '*.cpp' '*.h' 2>/dev/null || find src tests tools bench -name '*.cpp' -o -name '*.h')
[ -n "$files" ] || exit 0
# shellcheck disable=SC2086
"$clang_format" --dry-run --Werror $files
