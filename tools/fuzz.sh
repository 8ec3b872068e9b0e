#!/bin/sh
# Builds the fuzz targets with clang in their own folder and runs each for a bounded time.
# fuzz_rtf_reader (memory and behaviour faults, whole against split reading) fails the run when it finds
# anything; the crashing input is left in build-fuzz/crashes/. fuzz_rtf_rewrite (the writer's fixed point on
# arbitrary input) reports what it finds in build-fuzz/rewrite/ without failing the run: fuzz/open-findings/
# holds the inputs it has found that are not mended yet, and tests/rtf/data holds those that are.
# Usage: tools/fuzz.sh [seconds per target, default 60]
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-60}
sh tools/deps.sh test

cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz

run() {
  target=$1 findings=$2
  mkdir -p "$findings" "build-fuzz/corpus/$target"
  echo "== $target for ${seconds}s"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "build-fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -artifact_prefix="$findings/" -print_final_stats=1 \
    "build-fuzz/corpus/$target" fuzz/corpus/rtf
}

run fuzz_rtf_reader build-fuzz/crashes
if ! run fuzz_rtf_rewrite build-fuzz/rewrite; then
  echo "== fuzz_rtf_rewrite found an input whose rewrite is not stable (not failing the run):"
  ls build-fuzz/rewrite
fi
