#!/bin/sh
# Usage: check-install.sh <build folder> <application id> <icon picture>
# cmake --install into a fresh prefix puts the program, its desktop entry, its metainfo and its icon where a
# freedesktop desktop looks for them, with the manual page; the icon at 32 x 32 is the pixel drawing itself, every
# other size is drawn for its size (not the drawing's pixels repeated), transparency kept, and a scalable icon.
set -eu
build=$1 id=$2 picture=$3
failures=0
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null

for file in bin/skripta share/applications/$id.desktop share/metainfo/$id.metainfo.xml share/man/man1/skripta.1 \
            share/icons/hicolor/scalable/apps/$id.svg; do
  [ -f "$prefix/$file" ] || { echo "FAIL: $file not installed"; failures=1; }
done
[ -x "$prefix/bin/skripta" ] || { echo "FAIL: bin/skripta is not executable"; failures=1; }
desktop-file-validate "$prefix/share/applications/$id.desktop" || failures=1

for size in 16 22 24 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x$size/apps/$id.png
  if [ ! -f "$icon" ]; then echo "FAIL: no ${size}x$size icon"; failures=1; continue; fi
  got=$(identify -format '%m %wx%h %A' "$icon")
  # ImageMagick reports the alpha channel as "Blend" (7.x) or "True" (6.x).
  case "$got" in
    "PNG ${size}x$size Blend"|"PNG ${size}x$size True") ;;
    *) echo "FAIL: ${size}x$size icon is \"$got\""; failures=1; continue ;;
  esac
  corner=$(convert "$icon" -format '%[fx:p{0,0}.a] %[fx:p{'$((size - 1))',0}.a]' info:)
  [ "$corner" = "0 0" ] || { echo "FAIL: ${size}x$size icon has opaque corners ($corner)"; failures=1; }
  # The pen's body crosses the middle of the square in blue.
  middle=$(convert "$icon" -format '%[fx:p{'$((size / 2))','$((size / 2))'}.b > 0.4 && p{'$((size / 2))','$((size / 2))'}.r < 0.3]' info:)
  [ "$middle" = "1" ] || { echo "FAIL: ${size}x$size icon shows no blue pen in its middle"; failures=1; }
  convert "$picture" -sample ${size}x$size "$prefix/sampled.png"
  differing=$(compare -metric AE "$icon" "$prefix/sampled.png" null: 2>&1 || true)
  if [ "$size" = 32 ]; then
    [ "$differing" = "0" ] || { echo "FAIL: the 32x32 icon differs from the drawing in $differing pixels"; failures=1; }
  elif [ "$differing" -lt $((size * size / 20)) ]; then
    echo "FAIL: the ${size}x$size icon is the drawing resampled ($differing pixels differ)"; failures=1
  fi
done
svg=$prefix/share/icons/hicolor/scalable/apps/$id.svg
python3 - "$svg" <<'PY' || failures=1
import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
ns = "{http://www.w3.org/2000/svg}"
if root.tag != ns + "svg" or root.get("viewBox") != "0 0 32 32" or len(root.findall(".//" + ns + "polygon")) < 5:
    sys.exit("FAIL: the scalable icon is no SVG drawing of the pen")
PY

exit $failures
