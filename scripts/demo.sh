#!/bin/bash
# `make demo`: builds both flavours, says where the results are, shows what the SWF
# library reads from a sample movie with swfinfo (native, then the Windows build under
# Wine), then makes a projector of a movie and runs it under Wine (on the display when
# there is one, otherwise on Xvfb), saving a picture of its window beside the build.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"

sh scripts/bootstrap.sh
bash scripts/build.sh all

# Project outputs only: skip CMake's own files and the bundled GoogleTest.
outputs() { # <build dir> <find test...>
  local dir=$1; shift
  find "$dir" \( -name CMakeFiles -o -name _gtest -o -name _thirdparty -o -name wineprefix -o -name home \
    -o -path "$dir/lib" -o -path "$dir/bin" \) -prune \
    -o -type f \( "$@" \) -print | sort | sed 's/^/  /'
}
echo
echo "native build (Linux, Release, ASan+UBSan): $ROOT/build/native"
outputs build/native -perm -u+x -o -name '*.a'
echo "win32 build (32-bit Windows, Release):     $ROOT/build/win32"
outputs build/win32 -name '*.exe' -o -name '*.dll' -o -name '*.a'

# A sample movie: one from the shared corpus when it is there, otherwise a small one
# written here (a background colour and one frame) and compressed through swfcopy.
SAMPLE_DIR="$ROOT/build/demo"
mkdir -p "$SAMPLE_DIR"
sample= animated=
source scripts/corpus.sh
corpus=$(corpus_dir)
if [ -n "$corpus" ]; then
  sample=$corpus/open-flash-db-movies/hello-world/main.swf
  animated=$corpus/open-flash-db-movies/morph-rotating-square/main.swf
fi
if [ -z "$sample" ]; then
  printf 'FWS\x08\x1e\x00\x00\x00\x78\x00\x05\x5f\x00\x00\x0f\xa0\x00\x00\x18\x01\x00\x43\x02\x10\x20\x30\x40\x00\x00\x00' \
    > "$SAMPLE_DIR/plain.swf"
  build/native/tools/swfcopy --compress "$SAMPLE_DIR/plain.swf" "$SAMPLE_DIR/sample.swf"
  sample="$SAMPLE_DIR/sample.swf"
fi
echo
echo "=== swfinfo --log $sample (native) ==="
build/native/tools/swfinfo --log "$sample" || true
echo "=== swfinfo --json $sample (win32, under Wine) ==="
(
  WINE_ROOT="$ROOT/build/win32"
  source scripts/wine-env.sh
  wine build/win32/tools/swfinfo.exe --json "Z:$sample" </dev/null || true
)

# The player: a projector of an animated movie (or the sample) with the reference
# runtime embedded, showing its menus and control panel.
movie=${animated:-$sample}
[ -f "$movie" ] || movie=$sample
cat > "$SAMPLE_DIR/demo.json" <<'JSON'
{"title": "Demo", "movieName": "Demo movie", "showControlPanel": true, "mainMenu": true, "contextMenu": true,
 "commandMask": 16383, "playAtStart": true, "loop": true, "positionMode": 4, "resizable": true}
JSON
build/native/tools/mkprojector/mkprojector build --template build/win32/app/projector.exe --movie "$movie" \
  --settings "$SAMPLE_DIR/demo.json" --runtime build/win32/runtime/FlashRuntime.dll -o "$SAMPLE_DIR/demo.exe"
echo
echo "=== the player under Wine: $SAMPLE_DIR/demo.exe ==="
(
  WINE_ROOT="$ROOT/build/win32"
  source scripts/wine-env.sh
  bash scripts/player-screenshot.sh "$SAMPLE_DIR/demo.exe" "$SAMPLE_DIR/player.png" "${DEMO_SECONDS:-6}"
)
echo "picture of the player window: $SAMPLE_DIR/player.png"
