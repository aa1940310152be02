#!/usr/bin/env bash
# Fails when a file under src/ includes a header of the game (game/) or of the
# tools (tools/): the engine's libraries stand below both and reach them only
# through the seams the game fills at start-up. Besides the paths that name
# game/ or tools/ outright (or climb to them with ../), a path is refused whose
# first folder is one of tools/ that src/ does not have, as the tools' own
# include folder makes "sampledata/..." a header under tools/.
# Usage: scripts/check_engine_includes.sh [SOURCE_DIR]
set -uo pipefail
root=${1:-$(dirname "$0")/..}
cd "$root" || exit 2
[[ -d src ]] || { echo "no src folder under $root" >&2; exit 2; }

tool_folders=()
if [[ -d tools ]]; then
  for folder in tools/*/; do
    name=$(basename "$folder")
    [[ -e src/$name ]] || tool_folders+=("$name")
  done
fi
above='game|tools'
for name in "${tool_folders[@]}"; do
  above+="|$name"
done

found=$(grep -rnE --include='*.cpp' --include='*.cc' --include='*.c' --include='*.h' --include='*.hpp' \
  --include='*.inl' "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]((\\.\\./)*|\\./)($above)/" src)
if [[ -n $found ]]; then
  while IFS= read -r line; do
    file=${line%%:*}
    rest=${line#*:}
    number=${rest%%:*}
    header=$(sed -E 's/^[^"<]*["<]([^">]*)[">].*/\1/' <<<"${rest#*:}")
    echo "$file:$number: includes $header, a header of the game or the tools; the engine reaches them only through seams"
  done <<<"$found"
  exit 1
fi
echo "No file under src/ includes a header under game/ or tools/"
