#!/bin/bash
# Configures and builds the native and/or win32 flavour.
#   scripts/build.sh [native|win32|all]   (default all)
# native: build/native, Release, ASan+UBSan (SWF_SANITIZE=ON)
# win32:  build/win32,  Release, mingw-w64 i686 cross build
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
JOBS=${JOBS:-2}
what=${1:-all}

configure_build() { # <dir> <cmake args...>
  local dir=$1; shift
  cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@" >"$dir.configure.log" 2>&1 || {
    cat "$dir.configure.log" >&2; echo "build.sh: configuring $dir failed" >&2; return 1; }
  cmake --build "$dir" -j "$JOBS"
}

case $what in native|win32|all) ;; *) echo "usage: $0 [native|win32|all]" >&2; exit 2 ;; esac
mkdir -p "$ROOT/build"
if [ "$what" != win32 ]; then
  configure_build "$ROOT/build/native" -DSWF_SANITIZE=ON
fi
if [ "$what" != native ]; then
  configure_build "$ROOT/build/win32" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-i686.cmake"
fi
