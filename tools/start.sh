#!/bin/sh
# Installs what is missing, builds the editor and starts it.
set -eu
cd "$(dirname "$0")/.."
sh tools/deps.sh build
cmake -S . -B build -G Ninja -DQUILL_BUILD_TESTS=OFF -DQUILL_BUILD_BENCH=OFF >/dev/null
cmake --build build --target quillapp
exec build/app/skripta
