#!/bin/sh
# The browser build's site (build-web/site/, made by `make web`) in headless
# Chromium, served on 127.0.0.1 (tests/tools/browser_test.js): the game by
# mouse and keys on a desktop, by touch on a phone upright and on its side
# and by mouse in a laptop window, in a host's frame and in small windows
# (the screen shown whole, filling its frame, sharp, taps passing the rules
# and making moves, the close button reaching the "thanks for playing"
# state, the move's sound in the samples handed to Web Audio and M muting
# it, the rules tune heard without a gap once the first key has started the
# sound), the engine tour's page (the frame rate shown, the arrows by mouse and
# by touch, a taught letter kept across a reload), the browser's keys left to
# it, F12 and F9 offering their files as downloads on the tour's page,
# loading slowly and failing to load, playing offline and after a new build,
# and the zip for a game host; no console error or warning on any of them.
# Usage: tests/platform/web_browser_test.sh <native build dir> [screenshot.png]
build=${1:-build}
web=build-web/site
frames="$build/game_frames"
. "$(dirname "$0")/../tools/web_common.sh"
web_need "$web" site
web_npm_fetch
[ -x "$frames" ] || { echo "FAIL: build $frames first"; exit 1; }
web_serve "$web"
WEB_SITE="$(pwd)/$web"
export WEB_SITE
web_node tests/tools/browser_test.js "$url" "$work" "$frames" ${2:+"$2"}
