#!/bin/bash
# Pictures of the player window for three settings records, taken under Wine (Xvfb
# when there is no display): the full window with menus and control panel, the
# panel without menus at a set height, and the movie alone at 1020 x 240.
#   scripts/screenshots.sh [OUTDIR] [MOVIE.swf]      (default build/screenshots)
# Needs both flavours built (scripts/build.sh all).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT=${1:-$ROOT/build/screenshots}
source "$ROOT/scripts/corpus.sh"
MOVIE=${2:-}
corpus=$(corpus_dir)
if [ -z "$MOVIE" ] && [ -n "$corpus" ]; then MOVIE=$corpus/open-flash-db-movies/morph-rotating-square/main.swf; fi
[ -n "$MOVIE" ] || { echo "screenshots: no movie given and no corpus found" >&2; exit 2; }
mkdir -p "$OUT"

declare -A records=(
  [full]='{"title": "Rotating square", "movieName": "Morphing square", "showControlPanel": true,
           "mainMenu": true, "contextMenu": true, "commandMask": 16383, "playAtStart": true, "loop": true,
           "positionMode": 4}'
  [panel]='{"title": "Panel only", "showControlPanel": true, "playAtStart": true, "loop": true,
            "sizeMode": 3, "windowHeight": 420, "positionMode": 4, "resizable": true}'
  [movie]='{"sizeMode": 3, "windowWidth": 1020, "windowHeight": 240, "positionMode": 4, "playAtStart": true,
            "loop": true}'
)
for name in full panel movie; do
  printf '%s\n' "${records[$name]}" > "$OUT/$name.json"
  "$ROOT/build/native/tools/mkprojector/mkprojector" build --template "$ROOT/build/win32/app/projector.exe" \
    --movie "$MOVIE" --settings "$OUT/$name.json" --runtime "$ROOT/build/win32/runtime/FlashRuntime.dll" \
    -o "$OUT/$name.exe"
done

WINE_ROOT="$ROOT/build/win32"
source "$ROOT/scripts/wine-env.sh"
for name in full panel movie; do
  bash "$ROOT/scripts/player-screenshot.sh" "$OUT/$name.exe" "$OUT/$name.png"
done
