#!/bin/sh
# Builds the browser version into build-web/ (index.html, virusflood.js,
# virusflood.wasm), and with "tests" the window-less unit tests for Node.
# The host tools (fontpack) come from the native build in build/.
# Usage: tools/web/build.sh [tests]
set -e
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}
# Debian's emcc needs Node to find its own modules for optimised builds.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DENGINE_TESTS=OFF >/dev/null
cmake --build build -j "$JOBS" --target fontpack
tests=OFF
[ "$1" = tests ] && tests=ON
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DENGINE_PLATFORM=web \
  -DENGINE_HOST_TOOLS="$(pwd)/build" -DENGINE_TESTS=$tests >build-web.cmake.log 2>&1 ||
  { cat build-web.cmake.log; exit 1; }
rm -f build-web.cmake.log
cmake --build build-web -j "$JOBS"
