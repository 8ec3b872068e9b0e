#!/bin/sh
# Builds the fuzz targets with clang in their own folder and runs each for a bounded time.
# Exits non-zero when a target finds a crash; the crashing input is left in build-fuzz/crashes/.
# Usage: tools/fuzz.sh [seconds per target, default 60]
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-60}
sh tools/deps.sh test

cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz

mkdir -p build-fuzz/crashes build-fuzz/corpus/rtf
echo "== fuzz_rtf_reader for ${seconds}s"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  build-fuzz/fuzz_rtf_reader -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
  -artifact_prefix=build-fuzz/crashes/ -print_final_stats=1 \
  build-fuzz/corpus/rtf fuzz/corpus/rtf
