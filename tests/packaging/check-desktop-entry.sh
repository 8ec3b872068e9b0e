#!/bin/sh
# Usage: check-desktop-entry.sh <desktop file> <application id>
# The entry passes desktop-file-validate and says what a menu shows and starts.
set -eu
entry=$1 id=$2
failures=0

desktop-file-validate "$entry" || { echo "FAIL: desktop-file-validate rejects $entry"; failures=1; }

# The first value of a key in the [Desktop Entry] group.
value() {
  sed -n '/^\[Desktop Entry\]/,/^\[/p' "$entry" | sed -n "s/^$1=//p" | head -n 1
}
expect() {
  got=$(value "$1")
  if [ "$got" != "$2" ]; then echo "FAIL: $1 is \"$got\", expected \"$2\""; failures=1; fi
}

expect Type Application
expect Name "Skripta"
expect "Name\[ru\]" "Скрипта"
expect Comment "Small rich-text editor"
expect "Comment\[ru\]" "Редактор текстов"
expect Icon "$id"
# The program reads no command line, so the entry passes it no file.
expect Exec skripta
for category in Utility TextEditor; do
  case ";$(value Categories)" in
    *";$category;"*) ;;
    *) echo "FAIL: Categories lacks $category"; failures=1 ;;
  esac
done
[ "$(basename "$entry")" = "$id.desktop" ] || { echo "FAIL: file name is not $id.desktop"; failures=1; }

exit $failures
