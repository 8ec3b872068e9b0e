#!/bin/sh
# Puts a LibreOffice Writer that opens windows on X11 into a folder of its own, for the clipboard test with
# LibreOffice on the other side. The system's LibreOffice here is the build without windows
# (libreoffice-writer-nogui: the RTF corpus and the benchmarks use it), and the package with windows conflicts
# with it. So the .debs with windows, of the same version, are unpacked over a copy of the system's program folder,
# and nothing of the system changes. Does nothing when the folder is up to date; prints the folder.
# Usage: tools/libreoffice-gui.sh          (tools/deps.sh test runs it)
# The folder: $SKRIPTA_LIBREOFFICE_GUI, else ~/.cache/skripta/libreoffice-gui (tests look in the same place).
set -eu

system=/usr/lib/libreoffice
target=${SKRIPTA_LIBREOFFICE_GUI:-${XDG_CACHE_HOME:-$HOME/.cache}/skripta/libreoffice-gui}
version=$(dpkg-query -W -f='${Version}' libreoffice-core-nogui)
if [ "$(cat "$target/version" 2>/dev/null)" = "$version" ]; then
  echo "$target"
  exit 0
fi
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
wanted="libreoffice-core=$version libreoffice-writer=$version"
# shellcheck disable=SC2086
apt-get download -q $wanted >download.log 2>&1 || { $sudo apt-get update -qq && apt-get download -q $wanted; }

# What the build with windows needs beyond the one without: X11, CUPS, GStreamer... libraries.
missing=""
for deb in ./*.deb; do
  for p in $(dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed 's/|.*//; s/(.*)//; s/[[:space:]]//g'); do
    case "$p" in libreoffice-core|libreoffice-writer) continue ;; esac
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
  done
done
if [ -n "$missing" ]; then
  echo "Installing for LibreOffice with windows:$missing"
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing
fi

for deb in ./*.deb; do dpkg-deb -x "$deb" unpacked; done
new=$target.new
rm -rf "$new"
mkdir -p "$new"
# LibreOffice finds its modules and settings through the real paths of its libraries, so the program folder is a
# copy; the first start copies presets into the user profile, which it cannot do through a link.
cp -a "$system/program" "$system/presets" "$new/"
mkdir "$new/share"
cp -as "$system/share/." "$new/share/"
for entry in "$system"/*; do
  [ -e "$new/${entry##*/}" ] || ln -s "$entry" "$new/"
done
cp -a --remove-destination unpacked/usr/lib/libreoffice/. "$new/"
# Debian names the installation's folder outright; here it is the one beside the program.
sed -i 's#^BRAND_BASE_DIR=.*#BRAND_BASE_DIR=${ORIGIN}/..#' "$new/program/fundamentalrc"
echo "$version" >"$new/version"
rm -rf "$target"
mv "$new" "$target"
echo "$target"
