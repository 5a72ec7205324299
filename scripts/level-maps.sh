#!/usr/bin/env bash
# Draws the map of every bundled level into docs/images/maps/ and lists them in docs/levels.md
# (between its "maps" markers). Builds only coil-map, in the release preset.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target coil-map >/dev/null
map=build/release/src/app/map/coil-map
out=docs/images/maps
mkdir -p "$out"

# One pass over the lists: the base levels, then each loop level once. The maps are drawn side
# by side (JOBS at a time), then listed in rows of four so the tall strips read as a row of levels.
list=$(bash scripts/level-list.sh)
levels=$(wc -l <<<"$list")
mapfile -t names < <(cut -d' ' -f2 <<<"$list")
while read -r index name; do
  run="tests/game/scenarios/inputs/$name.json"
  if [ -f "$run" ]; then echo "$index --run $run"; else echo "$index"; fi
done <<<"$list" | xargs -P "${JOBS:-$(nproc)}" -L 1 sh -c "\"$map\" --level \"\$0\" \"\$@\" --out \"$out/level-\$0.png\" >/dev/null"
# Maps of levels no longer in the lists go.
for file in "$out"/level-*.png; do
  index=${file##*/level-}
  index=${index%.png}
  [ "$index" -lt "$levels" ] || rm -f "$file"
done
section=$(mktemp)
trap 'rm -f "$section"' EXIT
{
  echo "<!-- maps:begin (written by scripts/level-maps.sh) -->"
  echo
  echo "Each map is drawn by \`coil-map\` from the level as the game builds it, with the winning"
  echo "run of the scenario tests overlaid (blue at the start to red at the end; white dots mark"
  echo "growth, cuts and the end). Gates carry their effects (\`+5\` nodes, \`↔ +30%\` width, \`◉ +50%\`"
  echo "head), moving obstacles a red haze where they sweep, enemies their dashed paths."
  echo
  for ((first = 0; first < levels; first += 4)); do
    header="|" rule="|" cells="|"
    for ((index = first; index < first + 4 && index < levels; ++index)); do
      name=${names[$index]}
      header+=" $index: \`$name\` |" rule+="---|" cells+=" ![$name](images/maps/level-$index.png) |"
    done
    printf '%s\n%s\n%s\n\n' "$header" "$rule" "$cells"
  done
  echo
  echo "<!-- maps:end -->"
} >"$section"

doc=docs/levels.md
if grep -q "<!-- maps:begin" "$doc"; then
  awk -v section="$section" '
    /<!-- maps:begin/ { while ((getline line < section) > 0) print line; skipping = 1; next }
    /<!-- maps:end -->/ { skipping = 0; next }
    !skipping { print }' "$doc" >"$doc.new"
else
  { cat "$doc"; echo; echo "## Maps"; echo; cat "$section"; } >"$doc.new"
fi
mv "$doc.new" "$doc"
echo "wrote $(ls "$out" | wc -l) maps into $out and listed them in $doc"
