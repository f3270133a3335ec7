#!/bin/sh
# Builds the C libraries the browser build links (giflib, zlib and libpng, and
# libjpeg for the tests' reference fixtures) from Debian's source packages with emcc, into
# <dir>/lib and <dir>/include. Does nothing for a library already built.
# Usage: tools/web/build_libs.sh <dir>
set -e
dir=${1:?usage: $0 <dir>}
mkdir -p "$dir/lib" "$dir/include" "$dir/src"
dir=$(cd "$dir" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

if [ ! -f "$dir/lib/libgif.a" ]; then
  src=$("$here/fetch_sources.sh" "$dir/src" giflib)
  objs=""
  for f in dgif_lib egif_lib gifalloc gif_err gif_hash openbsd-reallocarray quantize; do
    emcc -O2 -c "$src/$f.c" -o "$dir/src/$f.o"
    objs="$objs $dir/src/$f.o"
  done
  emar rcs "$dir/lib/libgif.a" $objs
  cp "$src/gif_lib.h" "$dir/include/"
fi

# A static library compiled file by file with emcc: archive <name> <source dir> <files...>
archive() {
  name=$1; src=$2; shift 2
  mkdir -p "$dir/src/$name-obj"
  objs=""
  for f in "$@"; do
    emcc -O2 -I"$src" -I"$dir/include" -c "$src/$f.c" -o "$dir/src/$name-obj/$f.o"
    objs="$objs $dir/src/$name-obj/$f.o"
  done
  emar rcs "$dir/lib/lib$name.a" $objs
}

if [ ! -f "$dir/lib/libz.a" ]; then
  src=$("$here/fetch_sources.sh" "$dir/src" zlib)
  # What zlib's own configure does for a system with unistd.h and stdarg.h.
  sed -i 's,^#ifdef HAVE_\(UNISTD\|STDARG\)_H .*may be set to #if 1 by ./configure.*,#if 1,' "$src/zconf.h"
  archive z "$src" adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate \
    inftrees trees uncompr zutil
  cp "$src/zlib.h" "$src/zconf.h" "$dir/include/"
fi

# libpng over zlib, with the configuration header its sources ship prebuilt.
if [ ! -f "$dir/lib/libpng.a" ]; then
  src=$("$here/fetch_sources.sh" "$dir/src" libpng1.6)
  cp "$src/scripts/pnglibconf.h.prebuilt" "$src/pnglibconf.h"
  archive png "$src" png pngerror pngget pngmem pngpread pngread pngrio pngrtran pngrutil pngset pngtrans \
    pngwio pngwrite pngwtran pngwutil
  cp "$src/png.h" "$src/pngconf.h" "$src/pnglibconf.h" "$dir/include/"
fi

if [ ! -f "$dir/lib/libjpeg.a" ]; then
  src=$("$here/fetch_sources.sh" "$dir/src" libjpeg-turbo)
  # Type sizes cannot be probed when cross-compiling: wasm32 is 32-bit.
  emcmake cmake -S "$src" -B "$dir/src/jpeg-build" -DCMAKE_BUILD_TYPE=Release -DWITH_SIMD=0 \
    -DENABLE_SHARED=0 -DWITH_TURBOJPEG=0 -DSIZE_T=4 -DUNSIGNED_LONG=4 -DCMAKE_INSTALL_PREFIX="$dir" >"$dir/src/jpeg.log" 2>&1 ||
    { cat "$dir/src/jpeg.log" >&2; exit 1; }
  cmake --build "$dir/src/jpeg-build" -j "${JOBS:-$(nproc 2>/dev/null || echo 2)}" --target jpeg-static >>"$dir/src/jpeg.log" 2>&1 ||
    { cat "$dir/src/jpeg.log" >&2; exit 1; }
  cp "$dir/src/jpeg-build/libjpeg.a" "$dir/lib/"
  cp "$src/jpeglib.h" "$src/jmorecfg.h" "$src/jerror.h" "$dir/src/jpeg-build/jconfig.h" "$dir/include/"
fi
