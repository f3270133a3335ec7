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
chromium=${CHROMIUM:-/usr/bin/chromium}
# Status 77 tells CTest the test was skipped.
[ -x "$chromium" ] || { echo "SKIP: Chromium is missing"; exit 77; }
command -v node >/dev/null 2>&1 || { echo "SKIP: Node is missing"; exit 77; }
command -v npm >/dev/null 2>&1 || { echo "SKIP: npm is missing"; exit 77; }
[ -f "$web/virusflood.js" ] || { echo "SKIP: no browser site in $web (make web)"; exit 77; }
[ -x "$frames" ] || { echo "FAIL: build $frames first"; exit 1; }

# puppeteer-core drives Debian's Chromium; it downloads no browser of its own.
# npm fetches it once, at the versions the lock file pins, into a cache that
# `make clean` keeps; npm's own messages are shown.
npm_dir=.cache/npm
if ! cmp -s tools/web/package-lock.json "$npm_dir/package-lock.json" ||
   [ ! -d "$npm_dir/node_modules/puppeteer-core" ]; then
  echo "fetching puppeteer-core from npm into $npm_dir"
  rm -rf "$npm_dir" && mkdir -p "$npm_dir" && cp tools/web/package.json tools/web/package-lock.json "$npm_dir/" &&
    (cd "$npm_dir" && npm ci --no-audit --no-fund) ||
    { rm -rf "$npm_dir"; echo "FAIL: npm could not install puppeteer-core (its messages are above)"; exit 1; }
fi

work=$(mktemp -d)
server=""
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
node tools/web/serve.js "$web" 0 >"$work/address" 2>&1 &
server=$!
for i in $(seq 1 50); do
  grep -q http "$work/address" && break
  sleep 0.1
done
url=$(grep -o 'http://[^ ]*' "$work/address")
[ -n "$url" ] || { echo "FAIL: the server did not start: $(cat "$work/address")"; exit 1; }
echo "serving $web at $url"
NODE_PATH="$(pwd)/$npm_dir/node_modules" CHROMIUM="$chromium" WEB_SITE="$(pwd)/$web" \
  node tests/tools/browser_test.js "$url" "$work" "$frames" ${2:+"$2"}
