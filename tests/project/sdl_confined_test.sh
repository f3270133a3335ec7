#!/bin/sh
# SDL stays behind the backend seam. A game sees none of it: the headers an
# install gives (ENGINE_PUBLIC_HEADERS, installed into a temporary prefix)
# include no SDL header, and <handheld/handheld.h> preprocessed names nothing
# of SDL's. Inside the tree only the backends name SDL: a source whose name
# ends in one of the suffixes CMakeLists.txt builds by platform
# (ENGINE_SUFFIXES: _sdl, _x11, _web, ...; also as <name>_<suffix>_impl.h),
# and the programs named below. Everything else (the shared engine, the game,
# the tour, the tests, benchmarks and tools) feeds and reads engine events
# and calls; the names of SDL's environment variables a test sets (the dummy
# drivers) are not calls and are let by.
# Usage: tests/project/sdl_confined_test.sh <build dir>   (run from the repository root)
build="${1:?usage: $0 <build dir>}"
status=0
fail() { echo "FAIL: $*"; status=1; }

# Files that may name SDL outside the backends, by file name, each with why.
allowed() {
  case "$(basename "$1")" in
    bare_sdl_loop.cpp) ;;  # a peer program: bare SDL's own present loop, timed against the engine's
    bench_common.h | blit_bench.cpp | console_bench.cpp | game_bench.cpp | png_bench.cpp | sprite_bench.cpp) ;;
      # the benchmarks' peer side: the same pictures drawn by SDL's blitter, loaded by SDL_image
    vector_bench.cpp | audio_bench.cpp) ;;  # the peer side: SDL_gfx's shapes, SDL_mixer's mix
    frame_test.cpp | frame_switches_test.cpp) ;;
      # tests of the SDL backend itself: the surface it presents into against SDL's own
      # conversion, the caption SDL holds, SDL's own queue
    *) return 1 ;;
  esac
}

suffixes=$(sed -n 's/^set(ENGINE_SUFFIXES \(.*\))$/\1/p' CMakeLists.txt | tr ' ' '|')
[ -n "$suffixes" ] || { echo "FAIL: no ENGINE_SUFFIXES in CMakeLists.txt"; exit 1; }
names_sdl='SDL_[A-Za-z]|SDL\.h|<SDL/'
environment='SDL_(VIDEODRIVER|AUDIODRIVER|DISKAUDIOFILE|DISKAUDIODELAY)\b'
for file in $(find base image render text platform stroke save audio game tour tests bench tools handheld.h \
                \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) | sort); do
  printf '%s\n' "$file" | grep -Eq "_($suffixes)(_impl)?\.(cpp|h)$" && continue
  allowed "$file" && continue
  lines=$(grep -nE "$names_sdl" "$file" | grep -Ev "$environment")
  [ -z "$lines" ] || fail "$file is no backend and names SDL:
$lines"
done

# The installed headers.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; exit 1; }
include="$work/prefix/include"
[ -f "$include/handheld/handheld.h" ] || { echo "FAIL: no handheld/handheld.h installed"; exit 1; }
lines=$(grep -rnE '#[[:space:]]*include[[:space:]]*[<"]SDL' "$include")
[ -z "$lines" ] || fail "an installed header includes SDL:
$lines"
echo '#include <handheld/handheld.h>' >"$work/user.cpp"
${CXX:-c++} -std=c++20 -E -P -I "$include" "$work/user.cpp" -o "$work/user.ii" 2>"$work/cpp.log" ||
  { cat "$work/cpp.log"; exit 1; }
lines=$(grep -nE '\bSDL' "$work/user.ii" | head -5)
[ -z "$lines" ] || fail "<handheld/handheld.h> brings SDL into a game:
$lines"

[ $status = 0 ] && echo "PASS: SDL is named only in the backends (and the peer programs), never in an installed header"
exit $status
