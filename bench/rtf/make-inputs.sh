#!/bin/sh
# Makes the benchmark inputs: prose.rtf (about 10 MB of Russian and English prose, every Cyrillic letter as
# \uN\'xx the way LibreOffice writes it) and formatted.rtf (a change of style every few words).
# The text is the same on every run.
# Usage: make-inputs.sh <output folder> <path of bench_rtf_make_inputs>
set -eu
out=$1
generator=$2
mkdir -p "$out"
"$generator" prose > "$out/prose.rtf.tmp" && mv "$out/prose.rtf.tmp" "$out/prose.rtf"
"$generator" formatted > "$out/formatted.rtf.tmp" && mv "$out/formatted.rtf.tmp" "$out/formatted.rtf"
"$generator" text > "$out/prose.txt.tmp" && mv "$out/prose.txt.tmp" "$out/prose.txt"
ls -l "$out"
