#!/bin/sh
# Builds the browser version into build-web/ (the game's index.html and the
# engine tour's enginetour.html, with what they load), and with "tests" the
# window-less unit tests for Node; then puts only what to deploy into
# build-web/site/ and build-web/virusflood-web.zip (tools/web/site.js).
# The host tools (fontpack, consolepack) come from the native build in build/.
# Usage: tools/web/build.sh [tests]
set -e
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}
# Debian's emcc needs Node to find its own modules for optimised builds.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
phase=tools/phase.sh
$phase build/cmake.log "configuring build/" cmake --preset release
$phase build/host-tools.log "building the host tools into build/" cmake --build --preset host-tools -j "$JOBS"
# The unit tests are built once asked for (the web-test preset).
preset=web
[ "$1" = tests ] && preset=web-test
# The C libraries from Debian's sources into .cache/web, the first time, in a
# step of their own: configuring then only finds them.
what="checking the browser's libraries in .cache/web"
[ -f .cache/web/lib/libjpeg.a ] ||
  what="fetching Debian's sources of the browser's libraries and building them into .cache/web (once, about 40 s)"
$phase build-web.libs.log "$what" tools/web/build_libs.sh .cache/web
rm -f build-web.libs.log
$phase build-web.cmake.log "configuring build-web/" cmake --preset $preset
rm -f build-web.cmake.log
cpu=60
[ "$1" = tests ] && cpu=120
$phase --cpu $cpu build-web/build.log "building the page into build-web/" cmake --build --preset $preset -j "$JOBS"
$phase build-web/site.log "putting what to deploy into build-web/site/ and build-web/virusflood-web.zip" \
  node tools/web/site.js build-web
