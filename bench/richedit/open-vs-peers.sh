#!/bin/sh
# Opening a file: our stream-in and first paint in a shown QTextEdit (offscreen platform) beside
# unrtf --text and LibreOffice's conversion to text of the same file, in the same run.
# Prints medians of the runs, ratios against each peer, and peak resident memory (KiB, from /usr/bin/time).
# Usage: bench/richedit/open-vs-peers.sh <build folder> [runs, default 3] [files..., default bench/rtf's inputs]
set -eu
build=$1
runs=${2:-3}
[ $# -ge 2 ] && shift 2 || shift $#
cmake --build "$build" --target bench_richedit_open bench_rtf_inputs >/dev/null
if [ $# -eq 0 ]; then set -- "$build/bench/rtf/inputs/prose.rtf" "$build/bench/rtf/inputs/formatted.rtf"; fi
for tool in unrtf soffice /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: sh tools/deps.sh peers" >&2; exit 1; }
done
open="$build/bench/richedit/bench_richedit_open"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
profile="file://$work/lo-profile"

median() { tr ' ' '\n' | grep . | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# Runs "$@" once; appends its wall time (ms) to $work/wall and its peak RSS (KiB) to $work/rss.
timed() {
  start=$(now_ms)
  /usr/bin/time -f %M -o "$work/rss.one" "$@" > "$work/out" 2>/dev/null
  echo "$(( $(now_ms) - start ))" >> "$work/wall"
  cat "$work/rss.one" >> "$work/rss"
}

# LibreOffice makes its profile on the first start: not part of any file's time.
printf '{\\rtf1 warm-up\\par}' > "$work/warm.rtf"
soffice -env:UserInstallation="$profile" --headless --convert-to txt:Text --outdir "$work" "$work/warm.rtf" >/dev/null 2>&1

for file in "$@"; do
  bytes=$(wc -c < "$file")
  echo "== $(basename "$file"): $bytes bytes of RTF, $runs runs each"

  rm -f "$work/wall" "$work/rss" "$work/ours"
  i=0
  while [ "$i" -lt "$runs" ]; do
    timed "$open" rtf "$file"
    cat "$work/out" >> "$work/ours"
    i=$((i + 1))
  done
  ours_in=$(awk '{ print $1 + $2 }' "$work/ours" | tr '\n' ' ' | median)
  ours_layout=$(awk '{ print $3 }' "$work/ours" | tr '\n' ' ' | median)
  ours_wall=$(tr '\n' ' ' < "$work/wall" | median)
  ours_rss=$(tr '\n' ' ' < "$work/rss" | median)
  text=$(awk 'NR == 1 { print $5 }' "$work/ours")

  rm -f "$work/wall" "$work/rss"
  i=0
  while [ "$i" -lt "$runs" ]; do timed unrtf --text "$file"; i=$((i + 1)); done
  unrtf_wall=$(tr '\n' ' ' < "$work/wall" | median)
  unrtf_rss=$(tr '\n' ' ' < "$work/rss" | median)

  rm -f "$work/wall" "$work/rss"
  i=0
  while [ "$i" -lt "$runs" ]; do
    timed soffice -env:UserInstallation="$profile" --headless --convert-to txt:Text --outdir "$work" "$file"
    i=$((i + 1))
  done
  lo_wall=$(tr '\n' ' ' < "$work/wall" | median)
  lo_rss=$(tr '\n' ' ' < "$work/rss" | median)

  awk -v b="$bytes" -v t="$text" -v oi="$ours_in" -v ol="$ours_layout" -v ow="$ours_wall" -v orss="$ours_rss" \
      -v uw="$unrtf_wall" -v urss="$unrtf_rss" -v lw="$lo_wall" -v lrss="$lo_rss" 'BEGIN {
    printf "ours: stream-in + first paint %d ms (%.1f MB/s); whole process %d ms; the rest laid out in %d ms more\n", oi, b / 1000 / oi, ow, ol
    printf "      peak RSS %d KiB, %.1f x the text (%d bytes of UTF-8)\n", orss, orss * 1024 / t, t
    printf "unrtf --text: %d ms, peak RSS %d KiB; it takes %.1f x our stream-in + paint, %.1f x our whole process\n", uw, urss, uw / oi, uw / ow
    printf "soffice --convert-to txt: %d ms, peak RSS %d KiB; it takes %.1f x our stream-in + paint, %.1f x our whole process\n", lw, lrss, lw / oi, lw / ow
  }'
done
