#!/bin/bash
# Runs a projector under Wine, waits for its movie to play, saves a picture of the
# player window and closes the projector again.
#   scripts/player-screenshot.sh PROJECTOR.exe OUT.png [SECONDS]
# Source scripts/wine-env.sh first (it starts Xvfb when there is no display); the
# window is cut out of the screen by trimming the desktop around it.
set -euo pipefail
exe=$1 out=$2 seconds=${3:-5}
: "${WINEPREFIX:?source scripts/wine-env.sh first}"

wine "$exe" </dev/null >/dev/null 2>&1 &
pid=$!
sleep "$seconds"
if ! kill -0 "$pid" 2>/dev/null; then
  echo "player-screenshot: $exe ended before its window could be taken" >&2
  exit 1
fi
import -window root "$out.full.png"
# The desktop is one plain colour: trimming it leaves the window.
convert "$out.full.png" -fuzz 2% -trim +repage "$out"
rm -f "$out.full.png"
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
echo "$out"
