#!/usr/bin/env bash
# Fails when code under src/, game/, tools/ or tests/fuzz/ parses a TinyXML
# document itself: TinyXML may read a few bytes past the end of the text it is
# given, so every text goes through the XML loader's padded parse.
# Usage: scripts/check_xml_parse.sh [SOURCE_DIR]
set -uo pipefail
root=${1:-$(dirname "$0")/..}
cd "$root" || exit 2

folders=()
for folder in src game tools tests/fuzz; do
  [[ -d $folder ]] && folders+=("$folder")
done
(( ${#folders[@]} )) || { echo "no source folders under $root" >&2; exit 2; }

# A member call of Parse, or TinyXML's own Parse named with its class.
found=$(grep -rnE --include='*.cpp' --include='*.cc' --include='*.h' --include='*.hpp' \
  '(\.|->)[[:space:]]*Parse[[:space:]]*\(|TiXml[A-Za-z]*::Parse[[:space:]]*\(' "${folders[@]}" |
  grep -vE '^src/foundation/XmlDocument\.(cpp|h):')
if [[ -n $found ]]; then
  while IFS= read -r line; do
    echo "${line%%:*}:$(cut -d: -f2 <<<"$line"): parses a TinyXML text itself; call Xml::ParsePaddedText" \
      "(src/foundation/XmlDocument.h) instead of TiXmlDocument::Parse"
  done <<<"$found"
  exit 1
fi
echo "TinyXML texts are parsed only through Xml::ParsePaddedText"
