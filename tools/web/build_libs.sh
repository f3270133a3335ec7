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

# zlib, libpng and giflib the way the Windows build makes them, with emcc.
CC=emcc AR=emar "$here/../common/build_c_libs.sh" "$dir/src" "$dir" "$dir/src/obj"

if [ ! -f "$dir/lib/libjpeg.a" ]; then
  src=$("$here/../common/fetch_sources.sh" "$dir/src" libjpeg-turbo)
  # Type sizes cannot be probed when cross-compiling: wasm32 is 32-bit.
  emcmake cmake -S "$src" -B "$dir/src/jpeg-build" -DCMAKE_BUILD_TYPE=Release -DWITH_SIMD=0 \
    -DENABLE_SHARED=0 -DWITH_TURBOJPEG=0 -DSIZE_T=4 -DUNSIGNED_LONG=4 -DCMAKE_INSTALL_PREFIX="$dir" >"$dir/src/jpeg.log" 2>&1 ||
    { cat "$dir/src/jpeg.log" >&2; exit 1; }
  cmake --build "$dir/src/jpeg-build" -j "${JOBS:-$(nproc 2>/dev/null || echo 2)}" --target jpeg-static >>"$dir/src/jpeg.log" 2>&1 ||
    { cat "$dir/src/jpeg.log" >&2; exit 1; }
  cp "$dir/src/jpeg-build/libjpeg.a" "$dir/lib/"
  cp "$src/jpeglib.h" "$src/jmorecfg.h" "$src/jerror.h" "$dir/src/jpeg-build/jconfig.h" "$dir/include/"
fi
