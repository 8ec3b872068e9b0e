#!/bin/sh
# Usage: check-debian-package.sh <source folder> <application id> <project version>
# The source package in debian/ builds with dpkg-buildpackage from a clean copy of the sources; lintian finds
# no error and no warning in it (pedantic and informational notes are printed); the package names itself and its
# run-time dependencies, holds the program, its manual page, desktop entry, metainfo and icons under /usr, and
# its program, unpacked, is hardened and starts and keeps running.
set -eu
source=$1 id=$2 version=$3
failures=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir "$work/skripta-$version"
if git -C "$source" rev-parse --git-dir >/dev/null 2>&1; then
  git -C "$source" ls-files -co --exclude-standard | grep -v '^build' |
    (cd "$source" && tar -cf - -T -) | tar -xf - -C "$work/skripta-$version"
else
  (cd "$source" && tar -cf - --exclude='./build*' .) | tar -xf - -C "$work/skripta-$version"
fi
(cd "$work/skripta-$version" && dpkg-buildpackage -us -uc -b -j4 >"$work/build.log" 2>&1) ||
  { tail -n 40 "$work/build.log"; echo "FAIL: dpkg-buildpackage -us -uc -b"; exit 1; }
set -- "$work"/skripta_"$version"_*.deb
[ -f "$1" ] || { ls "$work"; echo "FAIL: no package skripta_${version}_<arch>.deb"; exit 1; }
deb=$1

# lintian refuses nothing as root but says so on its error stream.
lintian --pedantic --info --fail-on error,warning "$work"/skripta_"$version"_*.changes >"$work/lintian.log" 2>&1 ||
  { cat "$work/lintian.log"; echo "FAIL: lintian reports errors or warnings"; failures=1; }
grep -E '^[PI]: ' "$work/lintian.log" || true

expect() {
  got=$(dpkg-deb -f "$deb" "$1")
  if [ "$got" != "$2" ]; then echo "FAIL: $1 is \"$got\", expected \"$2\""; failures=1; fi
}
expect Package skripta
expect Version "$version"
expect Section editors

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
readelf -d "$program" | grep -q 'BIND_NOW' || { echo "FAIL: the program is not bound at start (bindnow)"; failures=1; }
readelf -d "$program" | grep -qE 'RPATH|RUNPATH' && { echo "FAIL: the program has a run-time search path"; failures=1; }

dpkg-deb -c "$deb" | awk '{print $NF}' >"$work/contents"
for file in ./usr/bin/skripta ./usr/share/man/man1/skripta.1.gz ./usr/share/applications/$id.desktop \
            ./usr/share/metainfo/$id.metainfo.xml ./usr/share/doc/skripta/copyright \
            ./usr/share/icons/hicolor/16x16/apps/$id.png ./usr/share/icons/hicolor/256x256/apps/$id.png \
            ./usr/share/icons/hicolor/scalable/apps/$id.svg; do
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
