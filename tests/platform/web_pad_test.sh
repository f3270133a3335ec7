#!/bin/sh
# The browser build (build-web/, made by `make web`) played with a gamepad in
# headless Chromium: the page's Gamepad API answers with a pad of the test's
# own (tests/tools/browser_pad_test.js), plugged in once the game runs, whose
# buttons leave the rules, whose d-pad draws and moves the selection cursor,
# whose first button makes a move and whose stick moves the cursor back.
# Usage: tests/platform/web_pad_test.sh <native build dir> [screenshot.png]
web=build-web
chromium=${CHROMIUM:-/usr/bin/chromium}
# Status 77 tells CTest the test was skipped.
[ -x "$chromium" ] || { echo "SKIP: Chromium is missing"; exit 77; }
command -v node >/dev/null 2>&1 || { echo "SKIP: Node is missing"; exit 77; }
[ -f "$web/virusflood.js" ] || { echo "SKIP: no browser build in $web (make web)"; exit 77; }
command -v npm >/dev/null 2>&1 || { echo "SKIP: npm is missing"; exit 77; }

# puppeteer-core drives Debian's Chromium, fetched once at the versions the
# lock file pins into the cache the browser test shares.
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
NODE_PATH="$(pwd)/$npm_dir/node_modules" CHROMIUM="$chromium" node tests/tools/browser_pad_test.js "$url" "$work" ${2:+"$2"}
