#!/bin/sh
# Builds zlib, libpng over it and giflib from Debian's source packages as
# static libraries with the compiler and archiver given in CC and AR (emcc
# and emar for the browser, mingw-w64's for Windows), into <prefix>/lib and
# <prefix>/include. Each is compiled file by file from one list of its
# sources; a library already built is left alone.
# Usage: CC=<compiler> AR=<archiver> tools/common/build_c_libs.sh <source dir> <prefix> <object dir>
set -e
[ $# = 3 ] && [ -n "$CC" ] && [ -n "$AR" ] ||
  { echo "usage: CC=<compiler> AR=<archiver> $0 <source dir> <prefix> <object dir>" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
srcs=$1; prefix=$2; objs=$3
mkdir -p "$prefix/lib" "$prefix/include" "$objs"

# A static library compiled file by file: archive <name> <source dir> <files...>
# Its headers are copied with it only (a fresh copy of a header would rebuild
# every source that includes it).
archive() {
  name=$1; src=$2; shift 2
  obj="$objs/$name"; mkdir -p "$obj"
  list=""
  for f in "$@"; do
    $CC -O2 -I"$src" -I"$prefix/include" -c "$src/$f.c" -o "$obj/$f.o"
    list="$list $obj/$f.o"
  done
  $AR rcs "$prefix/lib/lib$name.a" $list
}

if [ ! -f "$prefix/lib/libz.a" ]; then
  src=$("$here/fetch_sources.sh" "$srcs" zlib)
  # What zlib's own configure does for a system with unistd.h and stdarg.h.
  sed -i 's,^#ifdef HAVE_\(UNISTD\|STDARG\)_H .*may be set to #if 1 by ./configure.*,#if 1,' "$src/zconf.h"
  archive z "$src" adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate \
    inftrees trees uncompr zutil
  cp "$src/zlib.h" "$src/zconf.h" "$prefix/include/"
fi

# libpng over zlib, with the configuration header its sources ship prebuilt.
if [ ! -f "$prefix/lib/libpng.a" ]; then
  src=$("$here/fetch_sources.sh" "$srcs" libpng1.6)
  cp "$src/scripts/pnglibconf.h.prebuilt" "$src/pnglibconf.h"
  archive png "$src" png pngerror pngget pngmem pngpread pngread pngrio pngrtran pngrutil pngset pngtrans \
    pngwio pngwrite pngwtran pngwutil
  cp "$src/png.h" "$src/pngconf.h" "$src/pnglibconf.h" "$prefix/include/"
fi

if [ ! -f "$prefix/lib/libgif.a" ]; then
  src=$("$here/fetch_sources.sh" "$srcs" giflib)
  archive gif "$src" dgif_lib egif_lib gif_err gif_font gif_hash gifalloc openbsd-reallocarray quantize
  cp "$src/gif_lib.h" "$prefix/include/"
fi
