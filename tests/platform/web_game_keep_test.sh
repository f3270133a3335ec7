#!/bin/sh
# The browser build (build-web/, made by `make web`) in headless Chromium
# remembers the game (tests/tools/browser_keep_test.js): two moves by number
# keys, then the page reloaded, and then the tab closed and the page opened
# in a new one: each time the game goes on with the same board (read from the
# canvas, the pupils aside) and the same moves left, past the rules screen;
# no console error or warning.
# Usage: tests/platform/web_game_keep_test.sh <native build dir>
build=${1:-build}
web=build-web
frames="$build/game_frames"
. "$(dirname "$0")/../tools/web_common.sh"
web_need "$web" build
# The browser test (web_browser_test.sh) fetches puppeteer-core into the cache.
web_npm_fetch
[ -x "$frames" ] || { echo "FAIL: build $frames first"; exit 1; }
web_serve "$web"
web_node tests/tools/browser_keep_test.js "$url" "$work" "$frames"
