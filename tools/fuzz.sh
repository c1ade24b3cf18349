#!/usr/bin/env bash
# Fuzzes the program's standard input with AFL++ for FUZZ_SECONDS (default
# 600), starting from the realistic sessions in SEEDS (tests/fuzz/ unless
# given), and prints how many executions ran, how many paths were found and
# how many crashes and hangs. PROGRAM may be one of the fuzzing targets that
# run the program on a terminal or with failing saves; several run side by
# side, sharing the cores, with work folders of their own.
#
# The program runs in a scratch folder of its own and is built to refuse
# absolute file names and names with "..", so the file names the fuzzer
# makes up cannot write anywhere else.
#
# usage: tools/fuzz.sh PROGRAM WORK_FOLDER [SEEDS]
set -euo pipefail

program=$(realpath "$1")
work=$(realpath -m "$2")
seconds=${FUZZ_SECONDS:-600}
seeds=$(realpath "${3:-$(dirname "$0")/../tests/fuzz}")

rm -rf "$work/findings" "$work/scratch"
mkdir -p "$work/findings" "$work/scratch"

# Every run may save a file; keep the scratch folder from filling the disk.
(while sleep 20; do find "$work/scratch" -mindepth 1 -delete 2>/dev/null || true; done) &
cleaner=$!
trap 'kill $cleaner 2>/dev/null || true' EXIT

cd "$work/scratch"
# The seeds are CP949 scripts, which only a Korean legacy locale reads as
# such; under a UTF-8 one nearly every input would end at its first byte.
LC_ALL=ko_KR.CP949 AFL_NO_UI=1 AFL_SKIP_CPUFREQ=1 AFL_I_DONT_CARE_ABOUT_MISSING_CRASHES=1 \
  AFL_SKIP_BIN_CHECK=0 AFL_NO_AFFINITY=1 \
  afl-fuzz -i "$seeds" -o "$work/findings" -V "$seconds" -m none -t 2000 \
  -- "$program" >"$work/afl.log" 2>&1 || {
    tail -n 30 "$work/afl.log" >&2
    exit 1
  }

stats="$work/findings/default/fuzzer_stats"
field() { sed -n "s/^$1 *: *//p" "$stats"; }
echo "executions: $(field execs_done)"
echo "paths:      $(field corpus_count)"
echo "crashes:    $(field saved_crashes)"
echo "hangs:      $(field saved_hangs)"
echo "findings:   $work/findings/default (crashes/, hangs/)"
[ "$(field saved_crashes)" = 0 ] && [ "$(field saved_hangs)" = 0 ]
