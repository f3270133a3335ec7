# web_common.sh: the common start of the tests that open the browser build
# in headless Chromium through puppeteer-core. Source it from the checkout's
# top folder; each call skips with status 77 or fails with a message.
#   web_need <site> <what>  skip unless Chromium ($CHROMIUM, default
#                           /usr/bin/chromium, kept in $chromium) and Node
#                           are there and <site>/virusflood.js is built
#                           ("no browser <what> in <site> (make web)")
#   web_npm_fetch           skip without npm; fetch puppeteer-core into
#                           $npm_dir (.cache/npm) once, at the versions the
#                           lock file pins, or again when that file changed;
#                           tests side by side take turns (a lock folder)
#   web_serve <site>        a scratch folder $work, an exit trap that ends
#                           the server and removes $work, and the site served
#                           on 127.0.0.1 at a free port; sets $url
#   web_node <script> <arg>...
#                           run the script with puppeteer-core on its module
#                           path and $chromium as its browser

chromium=${CHROMIUM:-/usr/bin/chromium}
npm_dir=.cache/npm
server=""

web_need() {
  [ -x "$chromium" ] || { echo "SKIP: Chromium is missing"; exit 77; }
  command -v node >/dev/null 2>&1 || { echo "SKIP: Node is missing"; exit 77; }
  [ -f "$1/virusflood.js" ] || { echo "SKIP: no browser $2 in $1 (make web)"; exit 77; }
}

# puppeteer-core drives Debian's Chromium; it downloads no browser of its own.
# npm fetches it into a cache that `make clean` keeps; npm's own messages are shown.
web_npm_fetch() {
  command -v npm >/dev/null 2>&1 || { echo "SKIP: npm is missing"; exit 77; }
  # One fetch at a time: browser tests started side by side wait for the
  # first one's (a lock left by a test that was killed goes after 5 minutes).
  mkdir -p "$(dirname "$npm_dir")"
  npm_lock="$npm_dir.lock"
  npm_tries=0
  until mkdir "$npm_lock" 2>/dev/null; do
    [ -n "$(find "$npm_lock" -maxdepth 0 -mmin +5 2>/dev/null)" ] && rmdir "$npm_lock" 2>/dev/null && continue
    npm_tries=$((npm_tries + 1))
    [ $npm_tries -gt 600 ] && { echo "FAIL: $npm_lock is held by another test"; exit 1; }
    sleep 1
  done
  if ! cmp -s tools/web/package-lock.json "$npm_dir/package-lock.json" ||
     [ ! -d "$npm_dir/node_modules/puppeteer-core" ]; then
    echo "fetching puppeteer-core from npm into $npm_dir"
    rm -rf "$npm_dir" && mkdir -p "$npm_dir" && cp tools/web/package.json tools/web/package-lock.json "$npm_dir/" &&
      (cd "$npm_dir" && npm ci --no-audit --no-fund) ||
      { rm -rf "$npm_dir"; rmdir "$npm_lock"; echo "FAIL: npm could not install puppeteer-core (its messages are above)"; exit 1; }
  fi
  rmdir "$npm_lock"
}

web_end() {
  [ -n "$server" ] && kill "$server" 2>/dev/null
  rm -rf "$work"
}

web_serve() {
  work=$(mktemp -d)
  trap web_end EXIT
  node tools/web/serve.js "$1" 0 >"$work/address" 2>&1 &
  server=$!
  for i in $(seq 1 50); do
    grep -q http "$work/address" && break
    sleep 0.1
  done
  url=$(grep -o 'http://[^ ]*' "$work/address")
  [ -n "$url" ] || { echo "FAIL: the server did not start: $(cat "$work/address")"; exit 1; }
  echo "serving $1 at $url"
}

web_node() {
  NODE_PATH="$(pwd)/$npm_dir/node_modules" CHROMIUM="$chromium" node "$@"
}
