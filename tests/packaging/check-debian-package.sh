#!/bin/sh
# Usage: check-debian-package.sh <build folder> <application id> <project version>
# cpack -G DEB makes a package that names itself and its run-time dependencies, holds the installed files under
# /usr, and whose program, unpacked, starts and keeps running.
set -eu
build=$1 id=$2 version=$3
failures=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$work" && cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log"; echo "FAIL: cpack -G DEB"; exit 1; }
set -- "$work"/out/skripta_"$version"_*.deb
[ -f "$1" ] || { ls "$work/out"; echo "FAIL: no package skripta_${version}_<arch>.deb"; exit 1; }
deb=$1

expect() {
  got=$(dpkg-deb -f "$deb" "$1")
  if [ "$got" != "$2" ]; then echo "FAIL: $1 is \"$got\", expected \"$2\""; failures=1; fi
}
expect Package skripta
expect Version "$version"
expect Section editors
description=$(dpkg-deb -f "$deb" Description | head -n 1)
[ "$description" = "Редактор текстов" ] || { echo "FAIL: Description starts \"$description\""; failures=1; }

# Every library the program file needs comes from a declared dependency, and each declared dependency is a
# package of this machine, where the program was linked.
dpkg-deb -x "$deb" "$work/root"
program=$work/root/usr/bin/skripta
depends=$(dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed 's/[(|].*//; s/ //g')
[ -n "$depends" ] || { echo "FAIL: the package declares no dependencies"; failures=1; }
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
for library in $(readelf -d "$program" | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p'); do
  owner=$(dpkg -S "*/$multiarch/$library" 2>/dev/null | head -n 1 | sed 's/[:,].*//')
  echo "$depends" | grep -qxF "$owner" || { echo "FAIL: $library (package \"$owner\") is not a dependency"; failures=1; }
done
for package in $depends; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
    { echo "FAIL: dependency $package is not a package of this machine"; failures=1; }
done

dpkg-deb -c "$deb" | awk '{print $NF}' >"$work/contents"
for file in ./usr/bin/skripta ./usr/share/applications/$id.desktop ./usr/share/metainfo/$id.metainfo.xml \
            ./usr/share/doc/skripta/copyright ./usr/share/icons/hicolor/32x32/apps/$id.png \
            ./usr/share/icons/hicolor/256x256/apps/$id.png; do
  grep -qxF "$file" "$work/contents" || { echo "FAIL: package lacks $file"; failures=1; }
done

# The stripped program still carries its version note, and it starts: it is still running when stopped.
readelf -n "$program" | grep -q "notes found in: .note.quill.version" ||
  { echo "FAIL: the packaged program lost its version note"; failures=1; }
status=0
QT_QPA_PLATFORM=offscreen timeout 3 "$program" >"$work/run.log" 2>&1 || status=$?
if [ $status -ne 124 ]; then
  cat "$work/run.log"; echo "FAIL: the packaged program ended with status $status instead of running"; failures=1
fi

exit $failures
