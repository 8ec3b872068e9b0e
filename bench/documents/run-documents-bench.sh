#!/bin/sh
# Open and save of a 10 MB plain text and a 10 MB RTF: the engine alone beside the file layer, then the same
# RTF converted to text by unrtf and by LibreOffice as peers, all in this run. Medians of the runs.
# Usage: bench/documents/run-documents-bench.sh <build folder> [runs, default 5]
set -eu
build=$1
runs=${2:-5}
cmake --build "$build" --target bench_documents >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
QT_QPA_PLATFORM=offscreen "$build/bench/documents/bench_documents" "$work" "$runs"
cp "$work/saved.rtf" "$work/doc.rtf"
median() { tr ' ' '\n' | grep . | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
peer() {
  times=""
  i=0
  while [ "$i" -lt "$runs" ]; do
    start=$(now_ms)
    "$@" >/dev/null 2>&1 || true
    times="$times $(( $(now_ms) - start ))"
    i=$((i + 1))
  done
  echo "$times" | median
}
if command -v unrtf >/dev/null; then
  echo "peer: unrtf --text of the saved 10 MB RTF: $(peer unrtf --text "$work/doc.rtf") ms"
fi
if command -v soffice >/dev/null; then
  profile="file://$work/lo-profile"
  soffice -env:UserInstallation="$profile" --headless --convert-to txt:Text --outdir "$work" "$work/doc.rtf" >/dev/null 2>&1 || true
  echo "peer: LibreOffice RTF -> text of the same file: $(peer soffice -env:UserInstallation="$profile" --headless --convert-to txt:Text --outdir "$work" "$work/doc.rtf") ms"
fi
