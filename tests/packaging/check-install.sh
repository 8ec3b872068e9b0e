#!/bin/sh
# Usage: check-install.sh <build folder> <application id> <icon picture>
# cmake --install into a fresh prefix puts the program, its desktop entry, its metainfo and its icon where a
# freedesktop desktop looks for them; each icon size is the picture's pixels repeated, transparency kept.
set -eu
build=$1 id=$2 picture=$3
failures=0
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null

for file in bin/skripta share/applications/$id.desktop share/metainfo/$id.metainfo.xml; do
  [ -f "$prefix/$file" ] || { echo "FAIL: $file not installed"; failures=1; }
done
[ -x "$prefix/bin/skripta" ] || { echo "FAIL: bin/skripta is not executable"; failures=1; }
desktop-file-validate "$prefix/share/applications/$id.desktop" || failures=1

for size in 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x$size/apps/$id.png
  if [ ! -f "$icon" ]; then echo "FAIL: no ${size}x$size icon"; failures=1; continue; fi
  got=$(identify -format '%m %wx%h %A' "$icon")
  # ImageMagick reports the alpha channel as "Blend" (7.x) or "True" (6.x).
  case "$got" in
    "PNG ${size}x$size Blend"|"PNG ${size}x$size True") ;;
    *) echo "FAIL: ${size}x$size icon is \"$got\""; failures=1; continue ;;
  esac
  # Pixel by pixel against ImageMagick's own sampling of the picture: no pixel may differ.
  convert "$picture" -sample ${size}x$size "$prefix/expected.png"
  differing=$(compare -metric AE "$icon" "$prefix/expected.png" null: 2>&1 || true)
  [ "$differing" = "0" ] || { echo "FAIL: ${size}x$size icon differs from the sampled picture in $differing pixels"; failures=1; }
done

exit $failures
