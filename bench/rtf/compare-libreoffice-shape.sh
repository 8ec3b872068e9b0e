#!/bin/sh
# Checks that the generated prose.rtf has the shape of LibreOffice's own RTF: converts the first 200 kB of the
# same text with LibreOffice and prints, for both, the bytes of RTF per byte of text and the \uN per line.
# Usage: bench/rtf/compare-libreoffice-shape.sh <build folder>   (needs soffice: libreoffice-writer-nogui)
set -eu
inputs="$1/bench/rtf/inputs"
command -v soffice >/dev/null || { echo "soffice is missing" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
head -c 200000 "$inputs/prose.txt" > "$work/sample.txt"
soffice --headless --convert-to rtf --outdir "$work" "$work/sample.txt" >/dev/null 2>&1

shape() {
  awk -v rtf="$1" -v text="$2" -v name="$3" 'BEGIN {
    while ((getline line < rtf) > 0) { bytes += length(line) + 2; lines++; n = gsub(/\\u[0-9]+/, "", line); u += n }
    while ((getline line < text) > 0) textBytes += length(line) + 1
    printf "%-26s %.2f bytes of RTF per byte of text, %.1f \\uN per line of RTF\n", name, bytes / textBytes, u / lines
  }'
}
LC_ALL=C shape "$work/sample.rtf" "$work/sample.txt" "LibreOffice (200 kB):"
LC_ALL=C shape "$inputs/prose.rtf" "$inputs/prose.txt" "make-inputs.sh (10 MB):"
