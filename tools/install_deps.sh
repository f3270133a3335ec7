#!/bin/sh
# Installs the Debian packages a make target needs, and only those.
#   tools/install_deps.sh build     make run, tour and install: the game's build
#   tools/install_deps.sh package   make package: the build plus Debian's packaging tools
#   tools/install_deps.sh web       make web: that plus the browser build's compiler
#   tools/install_deps.sh windows   make windows: the build plus the cross compilers
#   tools/install_deps.sh docs      make docs: the API reference's generator
#   tools/install_deps.sh test      make test, bench, fuzz, tools: everything
#   tools/install_deps.sh --list <target>   print the target's packages, one a line
# ("run" is another name for "build".) The package lists are kept here only;
# tests/install/install_deps_test.sh checks that no target but test installs a
# package only the tests use.
# As root it installs at once; through sudo when sudo needs no password, or
# when it does and there is a terminal to ask on. Otherwise it prints the
# exact command to run and fails. Only the packages named here and what they
# depend on are installed, not apt's recommendations. apt's output goes to a
# log file, printed when apt fails.
set -e

# The game, the tour, the engine library and its Debian package (libstb-dev:
# the single-file Ogg Vorbis decoder the engine compiles for its music).
BUILD_PACKAGES="g++ make cmake pkg-config libsdl1.2-dev libx11-dev libgif-dev libpng-dev libstb-dev"
# Debian's source packages of the libraries the browser and Windows builds
# compile themselves (fetched with apt-get, unpacked by dpkg-source).
SOURCE_PACKAGES="dpkg-dev debian-archive-keyring"
# The browser build's compiler (it brings Node.js, which serves the page).
WEB_PACKAGES="emscripten"
# The Windows cross build: the -posix compilers have std::mutex and C++20
# threads; zip packs the release and nsis (makensis) builds its installer.
WINDOWS_PACKAGES="g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix zip nsis"

# The Debian packages (make package): dpkg-buildpackage and debhelper.
DEBIAN_PACKAGES="dpkg-dev debhelper"

# The API reference (make docs), made from the public headers.
DOCS_PACKAGES="doxygen"

# What only the tests, benchmarks and fuzzers use. Named one by one, not left
# to apt's recommended packages (often switched off on build machines): the
# fuzzers need clang's runtime. The window tests start Xvfb themselves
# (tests/tools/xvfb_common.sh), so xvfb-run and xauth are not needed; wmctrl
# asks openbox to maximise a window as its maximise button does.
TEST_PACKAGES="libgtest-dev libbenchmark-dev libjpeg-dev libxtst-dev xvfb xdotool x11-utils clang libclang-rt-14-dev openbox wmctrl python3-pil"
# The package test judges the Debian package with Debian's own tools.
TEST_PACKAGES="$TEST_PACKAGES lintian appstream desktop-file-utils debhelper blhc"
# The sound generator encodes the tunes with libvorbisenc (make tools, and the
# determinism test that rebuilds it).
TEST_PACKAGES="$TEST_PACKAGES libvorbis-dev"
# Peers of the benchmarks (and reference decoders of the tests) only: SDL_mixer
# is the sound mixing benchmark's peer.
PEER_PACKAGES="libsdl-gfx1.2-dev libsdl-image1.2-dev libsdl-mixer1.2-dev"
# The browser test: Debian's Chromium driven through puppeteer-core from npm
# (tests/platform/web_browser_test.sh); an npm that came with another Node.js counts.
WEB_TEST_PACKAGES="chromium npm"
# The Windows build's tests under Wine (tests/win32/wine_test.sh; icoutils reads
# the programs' resources) and its screenshot (fonts-wine: the caption fonts).
WINDOWS_TEST_PACKAGES="wine wine64 icoutils fonts-wine"

# Sizes of the whole list with its dependencies (apt-get's "Need to get" and
# "After this operation") on a fresh Debian 12 root (debootstrap minbase with
# make, git and ca-certificates), 2027-01-04; less when some are installed.
case "${1:-build}" in
  --list) list=1; shift ;;
  *) list="" ;;
esac
case "${1:-build}" in
  build|run) wanted="$BUILD_PACKAGES"; size="164 packages, 151 MB to download, 614 MB on disk" ;;
  package) wanted="$BUILD_PACKAGES $DEBIAN_PACKAGES"; size="196 packages, 162 MB to download, 652 MB on disk" ;;
  web) wanted="$BUILD_PACKAGES $SOURCE_PACKAGES $WEB_PACKAGES"; size="196 packages, 335 MB to download, 1.8 GB on disk" ;;
  windows) wanted="$BUILD_PACKAGES $SOURCE_PACKAGES $WINDOWS_PACKAGES"; size="179 packages, 225 MB to download, 1.0 GB on disk" ;;
  docs) wanted="$DOCS_PACKAGES"; size="10 packages, 62 MB to download, 284 MB on disk" ;;
  test) wanted="$BUILD_PACKAGES $SOURCE_PACKAGES $WEB_PACKAGES $WINDOWS_PACKAGES $TEST_PACKAGES $PEER_PACKAGES \
$WEB_TEST_PACKAGES $WINDOWS_TEST_PACKAGES $DOCS_PACKAGES"; size="943 packages, 746 MB to download, 3.8 GB on disk" ;;
  *) echo "usage: $0 [--list] build|package|web|windows|docs|test" >&2; exit 2 ;;
esac
if [ -n "$list" ]; then
  printf '%s\n' $wanted
  exit 0
fi

missing=""
for p in $wanted; do
  [ "$p" = npm ] && command -v npm >/dev/null 2>&1 && continue
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
[ -z "$missing" ] && exit 0

apt="env DEBIAN_FRONTEND=noninteractive apt-get"
if [ "$(id -u)" = 0 ]; then
  SUDO=""
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  SUDO="sudo"
elif command -v sudo >/dev/null 2>&1 && [ -t 0 ]; then
  echo "Installing packages needs root: sudo asks for your password."
  SUDO="sudo"
  sudo -v || { echo "sudo refused; install them with:" >&2
    echo "  sudo apt-get update && sudo apt-get install -y$missing" >&2; exit 1; }
else
  echo "Missing packages. Install them with:" >&2
  echo "  sudo apt-get update && sudo apt-get install -y$missing" >&2
  exit 1
fi

log="${TMPDIR:-/tmp}/virusflood-apt-$(id -u).log"
count=$(echo $missing | wc -w)
echo "installing $count Debian packages (on a fresh Debian 12: $size; a few minutes)..."
if ! { $SUDO $apt update -q && $SUDO $apt install -y -q --no-install-recommends $missing; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "apt-get failed (its output above, also in $log)" >&2
  exit 1
fi
echo "installed:$missing"
