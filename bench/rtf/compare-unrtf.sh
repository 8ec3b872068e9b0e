#!/bin/sh
# Reading speed of our reader against unrtf --text on the same inputs, measured in the same run.
# Prints the median of each, in MB/s of RTF read, and their ratio.
# Usage: bench/rtf/compare-unrtf.sh <build folder> [repetitions, default 5]
set -eu
build=$1
runs=${2:-5}
inputs="$build/bench/rtf/inputs"
cmake --build "$build" --target bench_rtf >/dev/null
command -v unrtf >/dev/null || { echo "unrtf is missing: sh tools/deps.sh test" >&2; exit 1; }

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

ours=$("$build/bench/rtf/bench_rtf" --benchmark_filter='BM_Read/' --benchmark_repetitions="$runs" \
  --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null | grep '_median' )

index=0
for name in prose formatted; do
  file="$inputs/$name.rtf"
  bytes=$(wc -c < "$file")
  i=0
  times=""
  while [ "$i" -lt "$runs" ]; do
    start=$(date +%s%N)
    unrtf --text "$file" > /dev/null 2>&1
    end=$(date +%s%N)
    times="$times $(( (end - start) / 1000 ))"
    i=$((i + 1))
  done
  unrtf_us=$(echo "$times" | tr ' ' '\n' | grep . | median)
  unrtf_mbs=$(awk -v b="$bytes" -v t="$unrtf_us" 'BEGIN { printf "%.1f", b / t }')
  # CSV: name,iterations,real_time,cpu_time,time_unit,bytes_per_second,...
  ours_bps=$(echo "$ours" | grep "input:$index" | cut -d, -f6)
  ours_mbs=$(awk -v b="$ours_bps" 'BEGIN { printf "%.1f", b / 1e6 }')
  ratio=$(awk -v a="$ours_mbs" -v b="$unrtf_mbs" 'BEGIN { printf "%.1f", a / b }')
  echo "$name.rtf ($bytes bytes): rtf::Reader ${ours_mbs} MB/s, unrtf --text ${unrtf_mbs} MB/s (median of $runs), ratio ${ratio}x"
  index=$((index + 1))
done
