#!/bin/sh
# The Debian packages each make target installs: what `make <target>` would
# run (make -n) names tools/install_deps.sh with a list, and that list holds
# what the target needs and nothing only the tests use; `make test` installs
# every other target's packages too.
# Usage: tests/install/install_deps_test.sh [build dir]   (run from the repository root)
fail() { echo "FAIL: $*"; exit 1; }

# Used by the tests, benchmarks and fuzzers only.
TEST_ONLY="chromium npm wine wine64 xvfb xdotool x11-utils libgtest-dev libbenchmark-dev libjpeg-dev
  libxtst-dev clang libclang-rt-14-dev libsdl-gfx1.2-dev libsdl-image1.2-dev libsdl-mixer1.2-dev libvorbis-dev
  openbox wmctrl lintian appstream desktop-file-utils icoutils fonts-wine"
MINGW="g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix"

# The packages `make <target>` installs, one a line.
packages_of() {
  args=$(make -s -n "$1" 2>/dev/null | sed -n 's,^tools/install_deps.sh ,,p' | head -n 1)
  [ -n "$args" ] || fail "make $1 installs nothing through tools/install_deps.sh"
  tools/install_deps.sh --list $args
}

# Each target with packages it must install; what it must not install
# follows from the target.
all_test=$(packages_of test) || exit 1
while read -r target needs; do
  [ -n "$target" ] || continue
  case $target in
    run|tour|package|install) banned="$TEST_ONLY emscripten $MINGW" ;;
    web) banned="$TEST_ONLY $MINGW" ;;
    windows) banned="$TEST_ONLY emscripten" ;;
  esac
  list=$(packages_of "$target") || exit 1
  for p in $needs; do
    echo "$list" | grep -qx -- "$p" || fail "make $target does not install $p"
  done
  for p in $banned; do
    echo "$list" | grep -qx -- "$p" && fail "make $target installs $p, which it does not need"
  done
  for p in $list; do
    echo "$all_test" | grep -qx -- "$p" || fail "make test does not install $p (make $target does)"
  done
  echo "make $target: $(echo $list | wc -w) packages, none only for the tests"
done <<EOF
run      g++ make cmake pkg-config libsdl1.2-dev libx11-dev libgif-dev libpng-dev libstb-dev
tour     g++ cmake libsdl1.2-dev libstb-dev
package  g++ cmake libsdl1.2-dev dpkg-dev libstb-dev
install  g++ cmake libsdl1.2-dev libstb-dev
web      emscripten dpkg-dev debian-archive-keyring cmake g++
windows  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix zip dpkg-dev debian-archive-keyring cmake g++
EOF
for p in $TEST_ONLY; do
  echo "$all_test" | grep -qx -- "$p" || fail "make test does not install $p"
done

# A user whose sudo wants a password, on a make-believe machine where nothing
# is installed: stand-ins for id, dpkg-query and sudo come first on the PATH;
# the stand-in sudo logs what it is asked and runs nothing.
fake=$(mktemp -d)
[ -d "$fake" ] || fail "no temporary folder"
trap 'rm -rf "$fake"' EXIT
mkdir "$fake/bin"
printf '#!/bin/sh\necho 1000\n' >"$fake/bin/id"
printf '#!/bin/sh\nexit 1\n' >"$fake/bin/dpkg-query"
printf '#!/bin/sh\n[ "$1" = -n ] && exit 1\necho "sudo $*" >>"%s/sudo.log"\n' "$fake" >"$fake/bin/sudo"
chmod +x "$fake/bin/id" "$fake/bin/dpkg-query" "$fake/bin/sudo"
web=$(tools/install_deps.sh --list web | paste -sd ' ')

# Without a terminal: the exact command, with sudo in front, and a failure.
TMPDIR="$fake" PATH="$fake/bin:$PATH" tools/install_deps.sh web </dev/null >"$fake/out.txt" 2>&1 &&
  fail "no terminal and a password needed: it did not fail"
grep -qx "  sudo apt-get update && sudo apt-get install -y $web" "$fake/out.txt" ||
  fail "no terminal: it did not print the command with sudo: $(cat "$fake/out.txt")"
[ -e "$fake/sudo.log" ] && fail "no terminal: it ran sudo: $(cat "$fake/sudo.log")"

# On a terminal (script gives it one): sudo asks for the password, then installs.
TMPDIR="$fake" PATH="$fake/bin:$PATH" script -qec "tools/install_deps.sh web" /dev/null >"$fake/out.txt" 2>&1 </dev/null ||
  fail "on a terminal it failed: $(cat "$fake/out.txt")"
grep -q "sudo asks for your password" "$fake/out.txt" || fail "on a terminal it did not say so: $(cat "$fake/out.txt")"
grep -qx "sudo -v" "$fake/sudo.log" || fail "on a terminal sudo did not ask for the password: $(cat "$fake/sudo.log")"
grep -q "^sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $web\$" "$fake/sudo.log" ||
  fail "on a terminal the packages were not installed through sudo: $(cat "$fake/sudo.log")"
echo "PASS"
