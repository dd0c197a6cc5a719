#!/usr/bin/env bash
# Runs each fuzz target of a libFuzzer build for RUNS inputs, from the committed corpus and its
# dictionary; new inputs go to a scratch folder, never into the repository. A crash, a sanitizer
# report or a hang fails the run and leaves the input under $FUZZ_OUT (printed); such an input
# belongs in fuzz/cases/TARGET/, which the regular tests replay.
# Usage: fuzz/run.sh BUILD_DIR RUNS
set -u
build=$1
runs=$2
here=$(cd "$(dirname "$0")" && pwd)
out=${FUZZ_OUT:-}
scratch=0
if [ -z "$out" ]; then out=$(mktemp -d /tmp/porssipeli-fuzz-XXXXXX); scratch=1; fi
status=0
for target in keyscript options; do
  work="$out/$target"
  mkdir -p "$work/corpus" "$work/found"
  max_len=4096
  [ "$target" = options ] && max_len=512
  log="$work/log"
  "$build/fuzz/fuzz_$target" -runs="$runs" -max_len="$max_len" -timeout=5 -rss_limit_mb=2048 \
    -dict="$here/$target.dict" -artifact_prefix="$work/found/" -print_final_stats=1 \
    "$work/corpus" "$here/corpus/$target" >"$log" 2>&1
  result=$?
  done_line=$(grep -E '^Done [0-9]+ runs' "$log" | tail -n 1)
  execs=$(grep -E '^stat::number_of_executed_units' "$log" | awk '{print $2}')
  if [ $result -eq 0 ]; then
    echo "fuzz $target: ${execs:-?} inputs, $(ls "$work/corpus" | wc -l) new in the corpus (${done_line:-})"
  else
    echo "fuzz $target: FAILED after ${execs:-?} inputs; the input is in $work/found, the log in $log"
    tail -n 30 "$log"
    status=1
  fi
done
[ $status -eq 0 ] && [ $scratch -eq 1 ] && rm -rf "$out"
exit $status
