#!/bin/sh
# Usage: check-accessibility.sh <program>
# Runs check-accessibility.py against the program in a private D-Bus session (which starts the AT-SPI bus on
# demand); the script brings its own display.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
if [ -z "${QUILL_IN_DBUS_SESSION:-}" ]; then
  QUILL_IN_DBUS_SESSION=1 exec dbus-run-session -- sh "$0" "$@"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 "$here/check-accessibility.py" "$1" 2>"$work/stderr" || {
  grep -v -e 'dbus-daemon' -e 'XDG_RUNTIME_DIR' "$work/stderr" || true
  exit 1
}
