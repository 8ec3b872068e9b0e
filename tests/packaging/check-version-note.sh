#!/bin/sh
# Usage: check-version-note.sh <program file> <project version>
# The program file carries its version information in the note .note.quill.version, and standard tools read it.
set -eu
program=$1 version=$2
section=.note.quill.version
failures=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

readelf -n "$program" >"$work/notes"
if ! grep -A 2 "notes found in: $section" "$work/notes" | grep -q "Quill .*NT_VERSION"; then
  echo "FAIL: readelf -n shows no version note of owner Quill in $section"; cat "$work/notes"; failures=1
fi
# readelf's string dump keeps ASCII only, so it is checked on the ASCII fields.
readelf -p "$section" "$program" >"$work/strings"
for field in "FileVersion=$version" "ProductVersion=$version" "CodePage=1251" "Language=Russian (0x0419)"; do
  grep -qF "$field" "$work/strings" || { echo "FAIL: readelf -p lacks $field"; failures=1; }
done

# The whole description, one field a line. It follows the note's 12-byte header and its owner name, which is
# padded to 4 bytes.
objcopy -O binary --only-section="$section" "$program" "$work/note"
owner_size=$(od -An -tu4 -N4 "$work/note" | tr -d ' ')
description_offset=$((12 + (owner_size + 3) / 4 * 4))
tail -c +$((description_offset + 1)) "$work/note" | tr '\0' '\n' | sed '/^$/d' >"$work/fields"
field() { sed -n "s/^$1=//p" "$work/fields"; }
expect() {
  got=$(field "$1")
  if [ "$got" != "$2" ]; then echo "FAIL: $1 is \"$got\", expected \"$2\""; failures=1; fi
}
expect FileVersion "$version"
expect ProductVersion "$version"
expect FileDescription "Редактор текстов"
expect ProductName "Скрипта"
expect Language "Russian (0x0419)"
expect CodePage 1251
for key in CompanyName LegalCopyright Comments; do
  [ -n "$(field $key)" ] || { echo "FAIL: $key is empty or missing"; failures=1; }
done

[ $failures -eq 0 ] || { echo "fields read:"; cat "$work/fields"; }
exit $failures
