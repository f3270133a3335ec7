#!/bin/sh
# Installs the Debian packages the build needs.
#   tools/install_deps.sh run    what building and running the game needs
#   tools/install_deps.sh test   that plus what the tests, benchmarks and fuzzers need
#   tools/install_deps.sh web    what the browser build needs
#   tools/install_deps.sh windows  what the Windows cross build needs
#   tools/install_deps.sh package  what the Debian package needs (dpkg-shlibdeps)
# Installs as root or through sudo; otherwise prints the apt-get line and fails.
set -e
RUN_PACKAGES="g++ make cmake pkg-config libsdl1.2-dev libx11-dev libgif-dev libpng-dev"
# Named one by one, not left to apt's recommended packages (often switched off on
# build machines): the fuzzers need clang's runtime. The window tests start
# Xvfb themselves (tests/tools/xvfb_common.sh), so xvfb-run and xauth are not needed.
TEST_PACKAGES="libgtest-dev libbenchmark-dev libjpeg-dev libxtst-dev xvfb xdotool x11-utils clang libclang-rt-14-dev openbox"
# The package test judges the Debian package with Debian's own tools
# (dpkg-shlibdeps computes its Depends).
TEST_PACKAGES="$TEST_PACKAGES lintian appstream desktop-file-utils dpkg-dev"
# Peers of the benchmarks (and reference decoders of the tests) only.
PEER_PACKAGES="libsdl-gfx1.2-dev libsdl-image1.2-dev libstb-dev"
# The browser build and its test in headless Chromium.
# The browser test drives Chromium through puppeteer-core from npm (tests/web_browser_test.sh);
# an npm that came with another Node.js package counts as installed.
WEB_PACKAGES="emscripten chromium npm"
# The Windows cross build (the -posix compilers have std::mutex and C++20 threads;
# Debian's source packages are fetched with apt-get source, which unpacks with
# dpkg-source) and its tests under Wine (fonts-wine: the caption fonts of its screenshot).
WINDOWS_PACKAGES="g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix dpkg-dev debian-archive-keyring zip wine wine64 icoutils fonts-wine"

case "${1:-run}" in
  run) wanted="$RUN_PACKAGES" ;;
  test) wanted="$RUN_PACKAGES $TEST_PACKAGES $PEER_PACKAGES $WEB_PACKAGES $WINDOWS_PACKAGES" ;;
  web) wanted="$RUN_PACKAGES $WEB_PACKAGES" ;;
  windows) wanted="$RUN_PACKAGES $WINDOWS_PACKAGES" ;;
  package) wanted="$RUN_PACKAGES dpkg-dev" ;;
  *) echo "usage: $0 run|test|web|windows|package" >&2; exit 2 ;;
esac

missing=""
for p in $wanted; do
  [ "$p" = npm ] && command -v npm >/dev/null 2>&1 && continue
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" = 0 ]; then
  SUDO=""
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  SUDO="sudo"
else
  echo "Missing packages. Install them with:" >&2
  echo "  apt-get install -y$missing" >&2
  exit 1
fi
echo "Installing:$missing"
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q $missing
