#!/bin/sh
# The engine as an outside game sees it: install the build into a temporary
# prefix (the default install: the engine alone, no game file), build a small
# program against it with find_package and with pkg-config (the ordinary and
# the --static line), run them under the dummy video driver, and compile the
# README's example as it stands. The outside game (tests/install/
# outside_game.cpp) defines globals of its own named like the engine's,
# includes <handheld/handheld.h>, embeds a picture with the package's
# embed_files, loads a PNG and a JPEG from files, saves a screenshot and reads
# it back equal. The README's rule for a game's names named like the
# engine's holds. Then the game component on its own: the
# programs in games/ and what a desktop shows of them.
# Usage: tests/install/install_test.sh <build dir>   (run from the repository root)
set -e
build="${1:?usage: $0 <build dir>}"
root=$(pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; exit 1; }
for f in lib/libhandheld.a include/handheld/handheld.h include/handheld/render/sprite.h \
         lib/cmake/handheld/handheldConfig.cmake lib/cmake/handheld/embed.cmake lib/cmake/handheld/embed_files.cmake \
         lib/pkgconfig/handheld.pc share/doc/handheld/LICENSE; do
  [ -e "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
# Nothing of the game or the tour comes with the engine.
game_files=$(find "$prefix" -path "$prefix/games" -o -path "$prefix/bin" -o -path "$prefix/share/applications" \
  -o -path "$prefix/share/icons" -o -path "$prefix/share/man" -o -path "$prefix/share/metainfo" \
  -o -name 'virusflood*' -o -name 'enginetour*')
[ -z "$game_files" ] || { echo "the engine install carries game files:"; echo "$game_files"; exit 1; }
# Internal headers stay out of the package.
if find "$prefix/include" -name '*_impl.h' | grep -q .; then echo "an internal header was installed"; exit 1; fi
# The target asks its users for C++20.
grep -q 'cxx_std_20' "$prefix/lib/cmake/handheld/handheldTargets.cmake" ||
  { echo "the installed target does not require C++20"; exit 1; }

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
  -DREADME_EXAMPLE="$work/readme_example.cpp" -DPICTURES_DIR="$root/tour/assets" >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log"; exit 1; }
cmake --build "$work/cmake-build" -j 2 >"$work/build.log" 2>&1 || { cat "$work/build.log"; exit 1; }
SDL_VIDEODRIVER=dummy "$work/cmake-build/smoke"
# Pictures by path, under names that do not tell their kind.
cp "$root/tour/assets/glow.png" "$work/ball"
cp "$root/tour/assets/landscape.jpg" "$work/backdrop"
SDL_VIDEODRIVER=dummy "$work/cmake-build/outside_game" "$work/ball" "$work/backdrop" "$work/shot.png"
[ -s "$work/shot.png" ] || { echo "the outside game saved no screenshot"; exit 1; }

PKG_CONFIG_PATH="$prefix/lib/pkgconfig" c++ -std=c++20 "$root/tests/install/smoke.cpp" -o "$work/smoke-pc" \
  $(PKG_CONFIG_PATH="$prefix/lib/pkgconfig" pkg-config --cflags --libs handheld) \
  >"$work/pc.log" 2>&1 || { cat "$work/pc.log"; exit 1; }
SDL_VIDEODRIVER=dummy "$work/smoke-pc"
# The static line names only libraries a machine with the engine's
# development packages has.
PKG_CONFIG_PATH="$prefix/lib/pkgconfig" c++ -std=c++20 "$root/tests/install/smoke.cpp" -o "$work/smoke-static" \
  $(PKG_CONFIG_PATH="$prefix/lib/pkgconfig" pkg-config --static --cflags --libs handheld) \
  >"$work/static.log" 2>&1 || { cat "$work/static.log"; exit 1; }
SDL_VIDEODRIVER=dummy "$work/smoke-static"

# The README's rule for a game's own names beside `using namespace handheld;`:
# one declared in the game's namespace wins over the engine's, a global of
# such a name is ambiguous and does not compile.
names_case() {
  printf '#include <handheld/handheld.h>\n%s\nnamespace mygame {\nusing namespace handheld;\n%s\n' "$1" "$2"
  printf 'int lives() { return input + 1; }\n}  // namespace mygame\nint main() { return mygame::lives(); }\n'
}
names_compile() {
  PKG_CONFIG_PATH="$prefix/lib/pkgconfig" c++ -std=c++20 -fsyntax-only -x c++ - \
    $(PKG_CONFIG_PATH="$prefix/lib/pkgconfig" pkg-config --cflags handheld) >"$work/names.log" 2>&1
}
names_case "" "int input = 3;" | names_compile ||
  { cat "$work/names.log"; echo "a name in the game's namespace does not win over the engine's"; exit 1; }
names_case "int input = 3;" "" | names_compile &&
  { echo "a global named like the engine's input compiled unqualified: the README says it is ambiguous"; exit 1; }
grep -q "ambiguous" "$work/names.log" || { cat "$work/names.log"; echo "the global input failed for another reason"; exit 1; }

game="$work/game"
cmake --install "$build" --prefix "$game" --component game >"$work/game.log" 2>&1 || { cat "$work/game.log"; exit 1; }
for f in games/virusflood games/enginetour share/applications/virusflood.desktop share/applications/enginetour.desktop \
         share/man/man6/virusflood.6.gz share/man/man6/enginetour.6.gz share/metainfo/org.virusflood.virusflood.metainfo.xml \
         share/icons/hicolor/32x32/apps/virusflood.png share/icons/hicolor/256x256/apps/virusflood.png; do
  [ -e "$game/$f" ] || { echo "not installed with the game: $f"; exit 1; }
done
[ ! -e "$game/lib" ] && [ ! -e "$game/include" ] || { echo "the game install carries the engine"; exit 1; }
echo "install test: ok"
