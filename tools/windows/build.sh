#!/bin/sh
# The Windows build, cross-compiled with mingw-w64 on Debian:
#   tools/windows/build.sh [--tests]
# fetches the Debian sources of SDL 1.2, giflib, libpng and zlib (and with
# --tests libjpeg's) and cross-builds them, with GoogleTest for --tests, as
# static libraries into .cache/windows (once: `make clean` keeps them), builds
# the host tools natively in build-win/host (the windows-host presets), and
# then the program itself in
# build-win: build-win/virusflood.exe, one .exe that needs only system DLLs,
# the release zip build-win/virusflood-windows.zip and, with Debian's nsis,
# the installer build-win/virusflood-<version>-setup.exe (tools/windows/release.sh
# says what they hold). With --tests it also builds build-win/engine_tests.exe and
# build-win/program_tests.exe, the unit tests as console programs. A line per phase; the tools' output goes to log
# files, printed when a phase fails. A second run with nothing changed
# rebuilds nothing.
set -e
root=$(cd "$(dirname "$0")/../.." && pwd)
out="$root/build-win"
deps="$root/.cache/windows"
prefix="$deps/prefix"
phase="$root/tools/phase.sh"
host=x86_64-w64-mingw32
CC=$host-gcc-posix
CXX=$host-g++-posix
AR=$host-ar
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}
export JOBS
tests=OFF
[ "${1:-}" = --tests ] && tests=ON
mkdir -p "$prefix/lib" "$prefix/include" "$out"

packages="libsdl1.2 giflib libpng1.6 zlib"
libs="z png gif SDL"
[ $tests = ON ] && packages="$packages libjpeg-turbo" && libs="$libs gtest jpeg"
missing=""
for l in $libs; do [ -f "$prefix/lib/lib$l.a" ] || missing="$missing $l"; done
[ -z "$missing" ] ||
  $phase "$deps/fetch.log" "fetching Debian's sources of the Windows libraries into .cache/windows (once)" \
    "$root/tools/common/fetch_sources.sh" "$deps/src" $packages
src() { ls -d "$deps/src/$1"-*/ | head -n 1; }

# The cross compiler's CMake toolchain, looking for libraries in the prefix
# (the one the windows presets name).
toolchain="$root/cmake/toolchains/windows.cmake"

# The libraries, each built once; what they print goes to libs.log.
build_libraries() {
  # zlib, libpng over it and giflib, compiled the way the browser's are.
  CC=$CC AR=$AR "$root/tools/common/build_c_libs.sh" "$deps/src" "$prefix" "$deps/obj"

  # SDL 1.2 with its own configure; no redirection of standard output to files.
  if [ ! -f "$prefix/lib/libSDL.a" ]; then
    s=$(src libsdl1.2)
    mkdir -p "$deps/obj/sdl"
    (cd "$deps/obj/sdl" && "$s/configure" --host=$host --prefix="$prefix" CC=$CC \
        --disable-shared --enable-static --disable-stdio-redirect >configure.log 2>&1 &&
      make -j "$JOBS" >make.log 2>&1 && make install >install.log 2>&1) ||
      { echo "SDL 1.2 did not build: see $deps/obj/sdl/*.log"; exit 1; }
  fi

  if [ $tests = ON ]; then
    # GoogleTest from Debian's own source copy, libjpeg from its source package.
    if [ ! -f "$prefix/lib/libgtest.a" ]; then
      cmake -S /usr/src/googletest -B "$deps/obj/gtest" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_GMOCK=OFF >"$deps/gtest.log" 2>&1 &&
        cmake --build "$deps/obj/gtest" -j "$JOBS" >>"$deps/gtest.log" 2>&1 &&
        cmake --install "$deps/obj/gtest" >>"$deps/gtest.log" 2>&1 ||
        { cat "$deps/gtest.log"; echo "GoogleTest did not build: see $deps/gtest.log"; exit 1; }
    fi
    if [ ! -f "$prefix/lib/libjpeg.a" ]; then
      cmake -S "$(src libjpeg-turbo)" -B "$deps/obj/jpeg" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DENABLE_SHARED=OFF \
        -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF >"$deps/jpeg.log" 2>&1 &&
        cmake --build "$deps/obj/jpeg" -j "$JOBS" --target jpeg-static >>"$deps/jpeg.log" 2>&1 ||
        { cat "$deps/jpeg.log"; echo "libjpeg did not build: see $deps/jpeg.log"; exit 1; }
      cp "$deps/obj/jpeg/libjpeg.a" "$prefix/lib/"
      cp "$deps/obj/jpeg/jconfig.h" "$(src libjpeg-turbo)/jpeglib.h" "$(src libjpeg-turbo)/jmorecfg.h" \
        "$(src libjpeg-turbo)/jerror.h" "$prefix/include/"
    fi
  fi
}
if [ -n "$missing" ]; then
  echo "building the Windows libraries into .cache/windows (once, about 2 min)..."
  set +e
  (set -e; build_libraries) >"$deps/libs.log" 2>&1
  status=$?
  set -e
  [ $status = 0 ] || { tail -n 40 "$deps/libs.log"; echo "FAILED: the whole output is in $deps/libs.log"; exit 1; }
fi

# The build-time tools run on this machine: a native build of them first
# (the windows-host presets).
$phase "$out/host.log" "building the host tools into build-win/host" sh -c '
  cd "$1" && cmake --preset windows-host && cmake --build --preset windows-host -j "$JOBS"' - "$root"

preset=windows
[ $tests = ON ] && preset=windows-test
$phase "$out/cmake.log" "configuring build-win/" sh -c 'cd "$1" && cmake --preset "$2"' - "$root" "$preset"
what="building the Windows program"
[ $tests = ON ] && what="building the Windows program and its unit tests"
cpu=60
[ $tests = ON ] && cpu=150
$phase --cpu $cpu "$out/build.log" "$what into build-win/" sh -c 'cd "$1" && cmake --build --preset "$2" -j "$JOBS"' \
  - "$root" "$preset"

# The release, packed again only when something in it changed
# (tools/windows/release.sh): the stripped programs, the readme, the licences
# and where the sources are, SDL's own source and the programs' objects to
# relink them with another SDL; then the installer when makensis is there.
"$root/tools/windows/release.sh" "$out" "$deps" "$host"
echo "built $out/virusflood.exe and $out/virusflood-windows.zip"
