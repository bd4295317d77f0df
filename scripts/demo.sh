#!/bin/bash
# `make demo`: builds both flavours and says where the results are.
# (Will run the player demo under Wine once the player exists.)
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
