#!/usr/bin/env bash
# Prints the levels one pass over the game's lists plays, one "index name" line each: the base
# levels, then each loop level once, as the game picks them (index i past the base levels plays
# LoopLevels[i % count]). Reads content/Configs/GameConfig.json, which may carry // comments.
set -euo pipefail
cd "$(dirname "$0")/.."
python3 - <<'PY'
import json, re
text = open("content/Configs/GameConfig.json").read()
text = re.sub(r"^\s*//.*$", "", text, flags=re.M)
config = json.loads(text)
base, loop = config["BaseLevels"], config["LoopLevels"]
for index in range(len(base) + len(loop)):
    path = base[index] if index < len(base) else loop[index % len(loop)]
    print(index, path.split("/")[-1])
PY
