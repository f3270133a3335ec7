#!/bin/sh
# Builds the browser version into build-web/ (the game's index.html and the
# engine tour's enginetour.html, with what they load), and with "tests" the
# window-less unit tests for Node.
# The host tools (fontpack, consolepack) come from the native build in build/.
# Usage: tools/web/build.sh [tests]
set -e
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}
# Debian's emcc needs Node to find its own modules for optimised builds.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
cmake --preset release >/dev/null
cmake --build build -j "$JOBS" --target fontpack consolepack
# The unit tests are built once asked for, and stay built.
tests=""
if [ "$1" = tests ]; then
  tests=-DENGINE_TESTS=ON
elif [ ! -f build-web/CMakeCache.txt ]; then
  tests=-DENGINE_TESTS=OFF
fi
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DENGINE_PLATFORM=web \
  -DENGINE_HOST_TOOLS="$(pwd)/build" $tests >build-web.cmake.log 2>&1 ||
  { cat build-web.cmake.log; exit 1; }
rm -f build-web.cmake.log
cmake --build build-web -j "$JOBS"
