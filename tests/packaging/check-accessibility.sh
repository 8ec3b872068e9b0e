#!/bin/sh
# Usage: check-accessibility.sh <program>
# Runs check-accessibility.py against the program in a private D-Bus session (which starts the AT-SPI bus on
# demand) on a private Xvfb display.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
if [ -z "${QUILL_IN_DBUS_SESSION:-}" ]; then
  QUILL_IN_DBUS_SESSION=1 exec dbus-run-session -- sh "$0" "$@"
fi

work=$(mktemp -d)
xvfb=""
cleanup() {
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 50); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { cat "$work/xvfb.log"; echo "FAIL: Xvfb did not start"; exit 1; }

DISPLAY=:$(cat "$work/display") QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
  /usr/bin/python3 "$here/check-accessibility.py" "$1" 2>"$work/stderr" || {
  grep -v -e 'dbus-daemon' -e 'XDG_RUNTIME_DIR' "$work/stderr" || true
  exit 1
}
