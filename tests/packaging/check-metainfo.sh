#!/bin/sh
# Usage: check-metainfo.sh <metainfo file> <application id> <project version> <LICENSE file>
# The metainfo passes appstreamcli's pedantic validation (without the network: the screenshots' host is not
# fetched) and agrees with the project and the desktop entry: English name and summary, Russian beside them.
set -eu
metainfo=$1 id=$2 version=$3 license=$4
failures=0

appstreamcli validate --pedantic --no-net "$metainfo" || { echo "FAIL: appstreamcli rejects $metainfo"; failures=1; }

# The text of the first element with this name (on one line) and no language, or the language given second.
element() {
  if [ $# -gt 1 ]; then
    sed -n "s|.*<$1 xml:lang=\"$2\">\([^<]*\)</$1>.*|\1|p" "$metainfo" | head -n 1
  else
    sed -n "s|.*<$1>\([^<]*\)</$1>.*|\1|p" "$metainfo" | head -n 1
  fi
}
expect() {
  if [ "$2" != "$3" ]; then echo "FAIL: $1 is \"$2\", expected \"$3\""; failures=1; fi
}

expect id "$(element id)" "$id"
expect name "$(element name)" "Skripta"
expect "Russian name" "$(element name ru)" "Скрипта"
expect summary "$(element summary)" "Small rich-text editor"
expect "Russian summary" "$(element summary ru)" "Редактор текстов"
expect homepage "$(sed -n 's|.*<url type="homepage">\(https://[^<]*\)</url>.*|\1|p' "$metainfo")" \
  "$(sed -n 's/^Homepage: //p' "$(dirname "$metainfo")/../debian/control")"
grep -q '<screenshot type="default">' "$metainfo" || { echo "FAIL: no default screenshot"; failures=1; }
expect launchable "$(sed -n 's|.*<launchable type="desktop-id">\([^<]*\)</launchable>.*|\1|p' "$metainfo")" "$id.desktop"
expect "release version" "$(sed -n 's|.*<release [^>]*version="\([^"]*\)".*|\1|p' "$metainfo" | head -n 1)" "$version"
expect "language" "$(element lang)" "ru"
# The project licence named here is the one in the LICENSE file.
case "$(head -n 1 "$license")" in
  "MIT License") expect project_license "$(element project_license)" MIT ;;
  *) echo "FAIL: LICENSE is not the MIT licence this check knows"; failures=1 ;;
esac

exit $failures
