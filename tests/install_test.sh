#!/bin/sh
# The engine as an outside game sees it: install the build into a temporary
# prefix, build a small program against it with find_package and once more
# with pkg-config, run both under the dummy video driver, and compile the
# README's example as it stands.
# Usage: tests/install_test.sh <build dir>   (run from the repository root)
set -e
build="${1:?usage: $0 <build dir>}"
root=$(pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; exit 1; }
for f in lib/libhandheld.a include/handheld/render/sprite.h lib/cmake/handheld/handheldConfig.cmake \
         lib/pkgconfig/handheld.pc bin/virusflood share/applications/virusflood.desktop; do
  [ -e "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
# Internal headers stay out of the package.
if find "$prefix/include" -name '*_impl.h' | grep -q .; then echo "an internal header was installed"; exit 1; fi

# The README's example: the first C++ block after "## A game of your own",
# and its CMakeLists.txt (the first CMake block there), built as they stand.
readme_block() {
  sed -n '/^## A game of your own/,$p' "$root/README.md" | sed -n "/^\`\`\`$1\$/,/^\`\`\`\$/p" |
    sed -n '1,/^```$/p' | sed '1d;$d'
}
readme_block cpp >"$work/readme_example.cpp"
[ -s "$work/readme_example.cpp" ] || { echo "no example found in the README"; exit 1; }
mkdir -p "$work/mygame"
cp "$work/readme_example.cpp" "$work/mygame/mygame.cpp"
readme_block cmake >"$work/mygame/CMakeLists.txt"
[ -s "$work/mygame/CMakeLists.txt" ] || { echo "no CMakeLists.txt found in the README"; exit 1; }
{ cmake -S "$work/mygame" -B "$work/mygame/build" -DCMAKE_PREFIX_PATH="$prefix" &&
  cmake --build "$work/mygame/build" -j 2; } >"$work/mygame.log" 2>&1 ||
  { cat "$work/mygame.log"; echo "the README's CMakeLists.txt did not build the example"; exit 1; }
[ -x "$work/mygame/build/mygame" ] || { echo "the README's CMakeLists.txt built no mygame"; exit 1; }

cmake -S "$root/tests/install" -B "$work/cmake-build" -DCMAKE_PREFIX_PATH="$prefix" \
  -DREADME_EXAMPLE="$work/readme_example.cpp" >"$work/configure.log" 2>&1 || { cat "$work/configure.log"; exit 1; }
cmake --build "$work/cmake-build" -j 2 >"$work/build.log" 2>&1 || { cat "$work/build.log"; exit 1; }
SDL_VIDEODRIVER=dummy "$work/cmake-build/smoke"

PKG_CONFIG_PATH="$prefix/lib/pkgconfig" c++ -std=c++20 "$root/tests/install/smoke.cpp" -o "$work/smoke-pc" \
  $(PKG_CONFIG_PATH="$prefix/lib/pkgconfig" pkg-config --cflags --libs handheld) \
  >"$work/pc.log" 2>&1 || { cat "$work/pc.log"; exit 1; }
SDL_VIDEODRIVER=dummy "$work/smoke-pc"
echo "install test: ok"
