#!/bin/sh
# Installs what is missing, builds everything and runs every test: first a normal build, then the fuzzers for a
# bounded time, then a build with AddressSanitizer and UndefinedBehaviorSanitizer.
set -eu
cd "$(dirname "$0")/.."
sh tools/deps.sh test
jobs=$(nproc)

echo "== build and test"
cmake -S . -B build-test -G Ninja -DQUILL_WERROR=ON >/dev/null
cmake --build build-test -j "$jobs"
ctest --test-dir build-test --output-on-failure -j "$jobs"

if [ -x tools/fuzz.sh ]; then
  echo "== fuzz"
  sh tools/fuzz.sh
fi

echo "== build and test with AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -G Ninja -DQUILL_WERROR=ON -DQUILL_SANITIZE=ON -DQUILL_BUILD_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"
