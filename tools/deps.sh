#!/bin/sh
# Installs the Debian packages a group needs, and nothing when they are all present.
# Usage: tools/deps.sh build|test|peers|bench
set -eu

build_packages="cmake ninja-build g++ qt6-base-dev libxcb1-dev fonts-dejavu-core"
test_packages="$build_packages xvfb xauth xdotool xclip x11-xkb-utils x11-utils openbox imagemagick clang libclang-rt-14-dev libbenchmark-dev desktop-file-utils appstream dpkg-dev locales unrtf abiword at-spi2-core dbus-daemon gir1.2-atspi-2.0 python3 python3-gi weston qt6-wayland debhelper lintian libreoffice-writer-nogui pandoc strace"
# The programs our RTF is compared with and timed against, and that made the rich-text fixtures.
peer_packages="unrtf abiword pandoc libreoffice-writer-nogui time featherpad mousepad"
# The benchmarks under a display, and the editors they measure ours beside.
bench_packages="$build_packages libbenchmark-dev xvfb xauth xdotool openbox featherpad mousepad"

case "${1:-build}" in
  build) wanted=$build_packages ;;
  test) wanted=$test_packages ;;
  peers) wanted=$peer_packages ;;
  bench) wanted=$bench_packages ;;
  *) echo "usage: $0 build|test|peers|bench" >&2; exit 2 ;;
esac

missing=""
for p in $wanted; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
  echo "Installing:$missing"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing
fi

# The clipboard test's LibreOffice with windows, in a folder of its own beside the system's without them.
if [ "${1:-build}" = test ]; then
  sh "$(dirname "$0")/libreoffice-gui.sh" >/dev/null
fi
