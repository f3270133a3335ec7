#!/bin/sh
# The browser build (build-web/, made by `make web`) played with a gamepad in
# headless Chromium: the page's Gamepad API answers with a pad of the test's
# own (tests/tools/browser_pad_test.js), plugged in once the game runs, whose
# buttons leave the rules, whose d-pad draws and moves the selection cursor,
# whose first button makes a move and whose stick moves the cursor back.
# Usage: tests/platform/web_pad_test.sh <native build dir> [screenshot.png]
web=build-web
. "$(dirname "$0")/../tools/web_common.sh"
web_need "$web" build
# puppeteer-core is fetched once into the cache the browser test shares.
web_npm_fetch
web_serve "$web"
web_node tests/tools/browser_pad_test.js "$url" "$work" ${2:+"$2"}
