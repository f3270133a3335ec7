#!/bin/sh
# The browser page's size with and without the music's Ogg Vorbis decoder:
# builds the page (tools/web/build.sh, into build-web/) and the same page with
# the decoder left out (the web-no-decoder preset, ENGINE_MUSIC_DECODER=OFF,
# into build-web-no-decoder/), then prints each game's .wasm in bytes, as
# served (gzip -9) and the difference. The embedded tunes are in both.
# Usage: bench/web_size.sh   (run from the repository root; `make bench` runs it)
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}
command -v emcc >/dev/null 2>&1 || { echo "SKIP: emcc is missing (make web installs it)"; exit 77; }
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
JOBS=$JOBS tools/web/build.sh >/dev/null || { echo "FAIL: the browser build failed (tools/web/build.sh)"; exit 1; }
tools/phase.sh build-web-no-decoder.log "building the page without the decoder into build-web-no-decoder/" \
  sh -c "cmake --preset web-no-decoder && cmake --build --preset web-no-decoder -j $JOBS --target virusflood" ||
  exit 1
rm -f build-web-no-decoder.log
with=$(wc -c <build-web/virusflood.wasm)
without=$(wc -c <build-web-no-decoder/virusflood.wasm)
with_gz=$(gzip -9c build-web/virusflood.wasm | wc -c)
without_gz=$(gzip -9c build-web-no-decoder/virusflood.wasm | wc -c)
echo "browser page, virusflood.wasm: $with bytes with the decoder, $without without (+$((with - without)));" \
     "as served (gzip -9) $with_gz and $without_gz (+$((with_gz - without_gz)))"
