#!/bin/bash
# Pictures of the parts around the movie, taken under Wine (Xvfb when there is no
# display): the tray icon with its balloon, the zoom navigator after three Zoom In
# commands and after a glide, and the about box.
#   scripts/navigator-screenshots.sh [OUTDIR] [MOVIE.swf]      (default build/screenshots)
# Needs both flavours built (scripts/build.sh all). The menu and the navigator are
# reached with xdotool at their places in a window centred on the 1024 x 768 desktop.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT=${1:-$ROOT/build/screenshots}
source "$ROOT/scripts/corpus.sh"
MOVIE=${2:-}
corpus=$(corpus_dir)
if [ -z "$MOVIE" ] && [ -n "$corpus" ]; then MOVIE=$corpus/open-flash-db-movies/squares/main.swf; fi
[ -n "$MOVIE" ] || { echo "navigator-screenshots: no movie given and no corpus found" >&2; exit 2; }
mkdir -p "$OUT"

cat > "$OUT/extras.json" <<'JSON'
{"title": "Squares", "showControlPanel": true, "mainMenu": true, "contextMenu": true, "commandMask": 16383,
 "positionMode": 4, "playAtStart": true, "loop": true, "trayIcon": true, "trayBalloon": true,
 "balloonTitle": "Squares", "balloonText": "The movie plays on; double-click here to bring it back.",
 "companyLine1": "Ravelin Studio", "companyLine2": "Demo division", "version": [2, 1, 0, 17]}
JSON
"$ROOT/build/native/tools/mkprojector/mkprojector" build --template "$ROOT/build/win32/app/projector.exe" \
  --movie "$MOVIE" --settings "$OUT/extras.json" --runtime "$ROOT/build/win32/runtime/FlashRuntime.dll" \
  -o "$OUT/extras.exe"

WINE_ROOT="$ROOT/build/win32"
source "$ROOT/scripts/wine-env.sh"
wine "$OUT/extras.exe" </dev/null >/dev/null 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true; _swf_wine_cleanup' EXIT
sleep 3
import -window root "$OUT/tray-balloon.png"
xdotool mousemove 870 712 click 1  # a click closes the balloon
sleep 0.5
xdotool mousemove 512 400 click 1  # the window takes the focus
view_menu_x=234 menu_y=80          # "View" of the centred window's menu bar
for _ in 1 2 3 4 5 6 7 8 9 10; do  # Zoom In, ten times: slider 200
  xdotool mousemove $view_menu_x $menu_y click 1; sleep 0.3; xdotool key Down Down Return; sleep 0.2
done
sleep 1
import -window root "$OUT/navigator-zoomed.png"
xdotool mousemove 790 640 click 1  # beside the selection: it glides there
sleep 1.5
import -window root "$OUT/navigator-glided.png"
xdotool mousemove 319 $menu_y click 1; sleep 0.3; xdotool key Down Return; sleep 1
import -window root "$OUT/about.png"
xdotool key Return
ls "$OUT"/tray-balloon.png "$OUT"/navigator-*.png "$OUT"/about.png
