#!/bin/sh
# Remakes the generated files of data/ from sources/ with the peers installed here (tools/deps.sh peers):
# data/libreoffice by LibreOffice, data/abiword by AbiWord and data/pandoc by pandoc (both from an .odt that
# LibreOffice makes of each source), data/handmade by make-handmade.py. The test run never calls this: the
# files are committed, so that a change of a peer's version does not change the corpus under the tests.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
soffice="soffice -env:UserInstallation=file://$work/profile --headless --norestore"

mkdir -p "$here/data/libreoffice" "$here/data/abiword" "$here/data/pandoc"
$soffice --convert-to rtf --outdir "$here/data/libreoffice" "$here"/sources/*.fodt >/dev/null
$soffice --convert-to odt --outdir "$work/odt" "$here"/sources/*.fodt >/dev/null
# Where sources/NAME.html stands beside NAME.fodt, AbiWord and pandoc read that instead: AbiWord writes the items
# of an .odt's lists whole inside \listtext, where LibreOffice, our oracle, shows nothing of them.
for odt in "$work"/odt/*.odt; do
  name=$(basename "$odt" .odt)
  if [ -f "$here/sources/$name.html" ]; then
    abiword --to=rtf -o "$here/data/abiword/$name.rtf" "$here/sources/$name.html"
    pandoc -s -f html -t rtf "$here/sources/$name.html" -o "$here/data/pandoc/$name.rtf"
  else
    abiword --to=rtf -o "$here/data/abiword/$name.rtf" "$odt"
    pandoc -s -f odt -t rtf "$odt" -o "$here/data/pandoc/$name.rtf"
  fi
done
python3 "$here/make-handmade.py" "$here/data/handmade"
