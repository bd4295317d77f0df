#!/bin/sh
# Installs everything the project needs on a fresh Debian 12 machine (run as root).
# Idempotent: a second run only checks what is already there.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
DEPS=${DEPS_DIR:-$ROOT/.deps}
STAMP=$DEPS/.apt-done-v3

export DEBIAN_FRONTEND=noninteractive
if [ ! -f "$STAMP" ]; then
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    dpkg --add-architecture i386
  fi
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends \
    build-essential cmake ninja-build g++ make pkg-config ca-certificates \
    googletest libgtest-dev libbenchmark-dev zlib1g-dev libjpeg-dev \
    libcli11-dev nlohmann-json3-dev libagg-dev libpng-dev libmimalloc-dev \
    clang libclang-rt-14-dev \
    wine wine32:i386 fonts-wine g++-mingw-w64-i686 libz-mingw-w64-dev \
    xvfb xdotool imagemagick dpkg-dev >/dev/null
  mkdir -p "$DEPS"
  touch "$STAMP"
fi

# Fetches Debian's source package <package> into the fresh folder <work> and prints
# the folder of its sources (the mingw libraries are cross-built from them).
debian_source() { # <package> <work>
  rm -rf "$2"; mkdir -p "$2/src.d" "$2/lists/partial"
  sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources > "$2/src.d/src.sources"
  A="-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts=$2/src.d -o Dir::State::Lists=$2/lists"
  (cd "$2" && apt-get $A update -qq && apt-get $A source -qq "$1" >/dev/null 2>&1)
  find "$2" -mindepth 1 -maxdepth 1 -type d -name "$1-*" | head -n 1
}

# libjpeg for the mingw build.
JPEG_PREFIX=$DEPS/mingw-jpeg
if [ ! -f "$JPEG_PREFIX/lib/libjpeg.a" ]; then
  work=$DEPS/jpeg-source
  src=$(debian_source libjpeg-turbo "$work")
  cmake -S "$src" -B "$work/build" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-i686.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DENABLE_SHARED=OFF -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF \
    -DCMAKE_INSTALL_PREFIX="$JPEG_PREFIX" >/dev/null
  cmake --build "$work/build" -j2 --target jpeg-static >/dev/null
  mkdir -p "$JPEG_PREFIX/lib" "$JPEG_PREFIX/include"
  cp "$work/build/libjpeg.a" "$JPEG_PREFIX/lib/"
  cp "$src/jpeglib.h" "$src/jmorecfg.h" "$src/jerror.h" "$work/build/jconfig.h" "$JPEG_PREFIX/include/"
  rm -rf "$work"
fi

# mimalloc for the mingw build: the Windows programs take their C++ allocations
# from it (a read movie is millions of small objects).
MIMALLOC_PREFIX=$DEPS/mingw-mimalloc
if [ ! -f "$MIMALLOC_PREFIX/lib/libmimalloc.a" ]; then
  work=$DEPS/mimalloc-source
  src=$(debian_source mimalloc "$work")
  cmake -S "$src" -B "$work/build" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-i686.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DMI_BUILD_SHARED=OFF -DMI_BUILD_OBJECT=OFF -DMI_BUILD_TESTS=OFF \
    -DMI_OVERRIDE=OFF >/dev/null
  cmake --build "$work/build" -j2 --target mimalloc-static >/dev/null 2>&1
  mkdir -p "$MIMALLOC_PREFIX/lib" "$MIMALLOC_PREFIX/include"
  cp "$work/build/libmimalloc-static.a" "$MIMALLOC_PREFIX/lib/libmimalloc.a"
  cp "$src"/include/*.h "$MIMALLOC_PREFIX/include/"
  rm -rf "$work"
fi
echo "bootstrap: ready"
