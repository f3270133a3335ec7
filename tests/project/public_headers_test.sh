#!/bin/sh
# A game that includes <handheld/handheld.h> sees the engine and the standard
# library only: no header of the libraries behind the engine (the PNG
# library's png.h, pngconf.h and pnglibconf.h with the setjmp.h it pulls in,
# gif_lib.h) is included, and none of the macros those headers define is
# defined. The program is preprocessed against the build's include folder
# (the same tree of links an install copies), and each library header on its
# own, to learn its macros' names.
# SDL is checked the same way (THIRD_PARTY_SDL): no SDL header is included,
# no SDL macro defined and no SDL_ name appears.
# Usage: tests/project/public_headers_test.sh [build dir]   (run from the repository root)
build="${1:-build-test}"
cxx="${CXX:-c++}"
command -v "$cxx" >/dev/null 2>&1 || { echo "SKIP: no C++ compiler ($cxx)"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The libraries' headers, by the name the compiler reports them under.
THIRD_PARTY="png.h pngconf.h pnglibconf.h setjmp.h gif_lib.h"
THIRD_PARTY_SDL="SDL"
third_party_sources="png.h setjmp.h gif_lib.h"
[ -n "$THIRD_PARTY_SDL" ] && third_party_sources="$third_party_sources SDL/SDL.h"

include="$build/generated/include"
if [ ! -f "$include/handheld/handheld.h" ]; then
  # No build: the same links, made here.
  include="$work/include"
  mkdir -p "$include"
  ln -s "$(pwd)" "$include/handheld"
fi

status=0
fail() { echo "FAIL: $*"; status=1; }
preprocess() { "$cxx" -std=c++20 -I"$include" -E "$@"; }

printf '#include <handheld/handheld.h>\nint main() { return 0; }\n' >"$work/game.cpp"
preprocess -H "$work/game.cpp" -o /dev/null 2>"$work/headers.txt" ||
  { cat "$work/headers.txt"; echo "FAIL: <handheld/handheld.h> does not preprocess"; exit 1; }
preprocess -dM "$work/game.cpp" | sed -n 's/^#define \([A-Za-z_][A-Za-z0-9_]*\).*/\1/p' | sort -u >"$work/game_macros.txt"

# Headers: the -H lines name every file included, nested or not; the
# engine's own (image/png.h among them) are left out.
sed -n 's/^\.\{1,\} //p' "$work/headers.txt" | grep -v "^$include/handheld/" >"$work/included.txt"
for name in $THIRD_PARTY; do
  if grep -q "/$name\$" "$work/included.txt"; then
    fail "<handheld/handheld.h> includes $name: $(grep "/$name\$" "$work/included.txt" | head -n 1)"
  fi
done
if [ -n "$THIRD_PARTY_SDL" ] && grep -q "/SDL/" "$work/included.txt"; then
  fail "<handheld/handheld.h> includes SDL: $(grep "/SDL/" "$work/included.txt" | head -n 1)"
fi

# Macros: the names each library header defines in its own files (the
# linemarkers of -dD say which file a #define stands in), none of which the
# game's program may define.
for source in $third_party_sources; do
  printf '#include <%s>\n' "$source" >"$work/library.cpp"
  preprocess -dD "$work/library.cpp" 2>/dev/null >"$work/library.i" || { echo "SKIP: <$source> is not installed"; exit 77; }
  pattern=$(printf '%s\n' $THIRD_PARTY | sed 's/\./\\./g' | paste -sd'|')
  [ -n "$THIRD_PARTY_SDL" ] && pattern="$pattern|SDL/[^\"]*"
  awk -v files="/($pattern)\"" '
    /^# [0-9]+ "/ { inside = ($0 ~ files) }
    inside && /^#define / { name = $2; sub(/\(.*/, "", name); print name }' "$work/library.i" |
    sort -u >"$work/library_macros.txt"
  [ -s "$work/library_macros.txt" ] || fail "no macros found in <$source>: the check would prove nothing"
  leaked=$(comm -12 "$work/library_macros.txt" "$work/game_macros.txt")
  if [ -n "$leaked" ]; then
    fail "<handheld/handheld.h> defines $(printf '%s\n' "$leaked" | wc -l) macros of <$source>:" \
      "$(printf '%s\n' "$leaked" | head -n 5 | paste -sd' ')"
  fi
done

# Names: with SDL on the list, not even a declaration of one of its types.
if [ -n "$THIRD_PARTY_SDL" ]; then
  named=$(preprocess -P "$work/game.cpp" | grep -o 'SDL_[A-Za-z0-9_]*' | sort -u | head -n 5 | paste -sd' ')
  [ -z "$named" ] || fail "<handheld/handheld.h> names SDL: $named"
fi

[ $status = 0 ] && echo "PASS: <handheld/handheld.h> includes and defines nothing of $THIRD_PARTY $THIRD_PARTY_SDL"
exit $status
