#!/bin/sh
# Usage: check-metainfo.sh <metainfo file> <application id> <project version> <LICENSE file>
# The metainfo passes appstreamcli's validation and agrees with the project and the desktop entry.
set -eu
metainfo=$1 id=$2 version=$3 license=$4
failures=0

appstreamcli validate --no-net "$metainfo" || { echo "FAIL: appstreamcli rejects $metainfo"; failures=1; }

# The text of the first element with this name (on one line).
element() {
  sed -n "s|.*<$1[^>]*>\([^<]*\)</$1>.*|\1|p" "$metainfo" | head -n 1
}
expect() {
  if [ "$2" != "$3" ]; then echo "FAIL: $1 is \"$2\", expected \"$3\""; failures=1; fi
}

expect id "$(element id)" "$id"
expect name "$(element name)" "Скрипта"
expect summary "$(element summary)" "Редактор текстов"
expect launchable "$(element launchable)" "$id.desktop"
expect "release version" "$(sed -n 's|.*<release [^>]*version="\([^"]*\)".*|\1|p' "$metainfo" | head -n 1)" "$version"
expect "language" "$(element lang)" "ru"
# The project licence named here is the one in the LICENSE file.
case "$(head -n 1 "$license")" in
  "MIT License") expect project_license "$(element project_license)" MIT ;;
  *) echo "FAIL: LICENSE is not the MIT licence this check knows"; failures=1 ;;
esac

exit $failures
