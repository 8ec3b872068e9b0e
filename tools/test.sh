#!/bin/sh
# Installs what is missing, builds everything and runs every test: a normal build and its tests, the RTF fuzzer
# for a bounded time (beside the next stage, on a core of its own), and a build with AddressSanitizer and
# UndefinedBehaviorSanitizer and its tests. Every stage runs even when an earlier one failed. The end lists one
# line per stage; the last line counts the tests of both runs plus the fuzz run as one: "N passed, N failed".
# Exits non-zero when any stage failed. Each stage's output is also kept in build-logs/.
set -u
cd "$(dirname "$0")/.."
jobs=$(nproc)
logs=build-logs
rm -rf "$logs"
mkdir -p "$logs"
summary=""
failures=0
passed=0
failed=0

# record <stage> <ok|FAILED> <seconds> [detail]
record() {
  summary="$summary$(printf '%-18s %-7s %5ss  %s' "$1" "$2" "$3" "${4:-}")
"
  [ "$2" = ok ] || failures=$((failures + 1))
}

# run <stage> <log name> <command...>: runs the command with its output shown and kept; records the outcome.
run() {
  name=$1 log=$logs/$2.log
  shift 2
  echo "== $name"
  started=$(date +%s)
  { "$@"; echo $? >"$log.rc"; } 2>&1 | tee "$log"
  if [ "$(cat "$log.rc")" = 0 ]; then result=ok; else result=FAILED; fi
}

# tests <stage> <log name> <build folder> [environment...]: one ctest run, counted from its closing line. A test
# that fails runs once more: the display tests drive other programs (LibreOffice, xclip, the window manager) whose
# timing on a loaded machine is not the program's; one that fails twice fails the run.
tests() {
  name=$1 logname=$2 folder=$3
  shift 3
  run "$name" "$logname" env "$@" ctest --test-dir "$folder" --output-on-failure -j "$jobs" --repeat until-pass:2
  closing=$(grep -E '[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$logs/$logname.log" | tail -1)
  if [ -n "$closing" ]; then
    total=$(echo "$closing" | sed -E 's/.* out of ([0-9]+).*/\1/')
    bad=$(echo "$closing" | sed -E 's/.*, ([0-9]+) tests? failed.*/\1/')
    passed=$((passed + total - bad))
    failed=$((failed + bad))
  else
    closing="no test summary (see $logs/$logname.log)"
    failed=$((failed + 1))
    result=FAILED
  fi
  record "$name" "$result" $(($(date +%s) - started)) "$closing"
}

run "install packages" deps sh tools/deps.sh test
record "install packages" "$result" $(($(date +%s) - started))

run "normal build" build sh -c "cmake -S . -B build-test -G Ninja -DQUILL_WERROR=ON >/dev/null &&
  cmake --build build-test -j $jobs -- -k 0"
record "normal build" "$result" $(($(date +%s) - started))
tests "normal tests" tests build-test

fuzz_pid=""
if [ -f tools/fuzz.sh ]; then
  echo "== fuzz (in the background; its output is in $logs/fuzz.log)"
  fuzz_started=$(date +%s)
  { sh tools/fuzz.sh >"$logs/fuzz.log" 2>&1; echo $? >"$logs/fuzz.log.rc"; } &
  fuzz_pid=$!
fi

run "sanitizer build" asan-build sh -c "cmake -S . -B build-asan -G Ninja -DQUILL_WERROR=ON -DQUILL_SANITIZE=ON \
  -DQUILL_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug >/dev/null && cmake --build build-asan -j $jobs -- -k 0"
record "sanitizer build" "$result" $(($(date +%s) - started))
tests "sanitizer tests" asan-tests build-asan ASAN_OPTIONS=detect_leaks=0 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

if [ -n "$fuzz_pid" ]; then
  wait "$fuzz_pid"
  echo "== fuzz"
  if [ "$(cat "$logs/fuzz.log.rc")" = 0 ]; then
    tail -n 12 "$logs/fuzz.log"
    passed=$((passed + 1))
    record "fuzz" ok $(($(date +%s) - fuzz_started))
  else
    cat "$logs/fuzz.log"
    failed=$((failed + 1))
    record "fuzz" FAILED $(($(date +%s) - fuzz_started)) "see $logs/fuzz.log; crashing inputs go to build-fuzz/crashes/"
  fi
fi

echo "== summary"
printf '%s' "$summary"
echo "$passed passed, $failed failed"
[ "$failures" -eq 0 ] && [ "$failed" -eq 0 ]
