#!/bin/sh
# The browser build (build-web/, made by `make web`) in headless Chromium,
# served on 127.0.0.1 (tests/tools/browser_test.js): the game by mouse and
# keys on a desktop, by touch on a phone upright and on its side and by mouse
# in a laptop window (the canvas shown whole at a whole number of device
# pixels a screen pixel, taps passing the rules and making moves, the close
# button reaching the "thanks for playing" state), and the engine tour's page
# (the frame rate shown, the arrows by mouse and by touch, a taught letter
# kept across a reload); no console error or warning on any of them.
# Usage: tests/web_browser_test.sh <native build dir> [screenshot.png]
build=${1:-build}
web=build-web
frames="$build/game_frames"
chromium=${CHROMIUM:-/usr/bin/chromium}
[ -x "$chromium" ] || { echo "SKIP: Chromium is missing"; exit 0; }
command -v node >/dev/null 2>&1 || { echo "SKIP: Node is missing"; exit 0; }
[ -f "$web/virusflood.js" ] || { echo "SKIP: no browser build in $web (make web)"; exit 0; }
[ -x "$frames" ] || { echo "FAIL: build $frames first"; exit 1; }

# puppeteer-core drives Debian's Chromium; it downloads no browser of its own.
if [ ! -d "$web/npm/node_modules/puppeteer-core" ]; then
  mkdir -p "$web/npm" && cp tools/web/package.json "$web/npm/" &&
    (cd "$web/npm" && npm install --no-audit --no-fund --loglevel=error) ||
    { echo "FAIL: npm could not install puppeteer-core"; exit 1; }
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
NODE_PATH="$(pwd)/$web/npm/node_modules" CHROMIUM="$chromium" \
  node tests/tools/browser_test.js "$url" "$work" "$frames" ${2:+"$2"}
