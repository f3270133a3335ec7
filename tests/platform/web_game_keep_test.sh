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
chromium=${CHROMIUM:-/usr/bin/chromium}
npm_dir=.cache/npm
# Status 77 tells CTest the test was skipped.
[ -x "$chromium" ] || { echo "SKIP: Chromium is missing"; exit 77; }
command -v node >/dev/null 2>&1 || { echo "SKIP: Node is missing"; exit 77; }
[ -f "$web/virusflood.js" ] || { echo "SKIP: no browser build in $web (make web)"; exit 77; }
# The browser test (web_browser_test.sh) fetches puppeteer-core into the cache.
[ -d "$npm_dir/node_modules/puppeteer-core" ] ||
  { echo "SKIP: no puppeteer-core in $npm_dir (tests/platform/web_browser_test.sh fetches it)"; exit 77; }
[ -x "$frames" ] || { echo "FAIL: build $frames first"; exit 1; }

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
NODE_PATH="$(pwd)/$npm_dir/node_modules" CHROMIUM="$chromium" node tests/tools/browser_keep_test.js "$url" "$work" "$frames"
