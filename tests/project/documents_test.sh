#!/bin/sh
# What the documents say of the programs, held against the sources and the
# build, so that a change to one cannot leave the other stale:
#  - the tour's pages, read from its own table (PAGES in tour/tour.cpp) and
#    the pages' titles: every document that names a number of pages names
#    that number, and every description of the tour (the desktop entry, the
#    AppStream metadata, the Debian package's description, the browser page,
#    the manual page, the README) names every page;
#  - the figures the documents state of the game and the engine (the board's
#    352 viruses, its colours, a series' moves, the mixer's voices, the
#    layers, the sprite slots, the built-in fonts) are the sources' constants;
#  - the keys: those each program reads (the input slots its sources read)
#    and those the engine's event pump handles for every program (Escape,
#    Alt+Enter, F11) are named in each document that lists the program's
#    keys: its --help, its manual page, the README's section on it and the
#    Windows build's how_to_play.txt, which describes both programs;
#    the screenshot and recording keys (F12, F9) of a program that turns them
#    on (capture_keys_start, save/capture.h) are named too;
#    a key the event pump handles that this check does not know fails it, so
#    a new key is written into the documents (and here) as it is added;
#  - every option --help lists is in the manual page's OPTIONS.
# Usage: tests/project/documents_test.sh <build dir>
build=${1:-build}
fail() { echo "FAIL: $*"; exit 1; }
for program in virusflood enginetour; do [ -x "$build/$program" ] || fail "build $build/$program first"; done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
problems="$work/problems.txt"
: >"$problems"
problem() { echo "$*" >>"$problems"; }

# ---------------------------------------------------------------------------
# The tour's pages
# ---------------------------------------------------------------------------
pages=$(sed -n '/^const Page\* const PAGES\[PAGE_COUNT\] = {/,/};/p' tour/tour.cpp | grep -o '&[A-Z_]*_PAGE' | tr -d '&')
count=$(echo "$pages" | grep -c .)
[ "$count" -ge 2 ] || fail "no page table found in tour/tour.cpp"
word=$(echo "zero one two three four five six seven eight nine ten eleven twelve" | cut -d' ' -f$((count + 1)))
[ -n "$word" ] || fail "$count pages: name the number in words here"
stems=""
for page in $pages; do
  title=$(grep -h "^const Page $page = {\"" tour/page_*.cpp | sed 's/^[^"]*"\([^"]*\)".*/\1/')
  [ -n "$title" ] || fail "no title found for $page"
  # The first word of the title, singular: tile, sprite, vector, text, ...
  stems="$stems $(echo "$title" | awk '{print tolower($1)}' | sed 's/s$//')"
done
echo "the tour has $word pages:$stems"

documents="README.md docs/ARCHITECTURE.md docs/man/virusflood.6 docs/man/enginetour.6 cmake/package/enginetour.desktop
  cmake/package/virusflood.desktop cmake/package/org.virusflood.virusflood.metainfo.xml debian/control
  platform/web/index.html platform/web/enginetour.html tools/windows/how_to_play.txt tour/CMakeLists.txt tour/tour.h"
numbers='zero|one|two|three|four|five|six|seven|eight|nine|ten|eleven|twelve|[0-9]+'
for document in $documents; do
  grep -noiE "\\b($numbers) pages\\b" "$document" | while IFS=: read -r line said; do
    number=$(echo "$said" | awk '{print tolower($1)}')
    [ "$number" = "$word" ] || [ "$number" = "$count" ] || echo "$document:$line says \"$said\"; the tour has $word"
  done >>"$problems"
done

# Every description of the tour names every page.
describe() {
  case $1 in
    desktop) sed -n 's/^Comment=//p' cmake/package/enginetour.desktop ;;
    metainfo) sed -n '/engine tour/,/<\/p>/p' cmake/package/org.virusflood.virusflood.metainfo.xml ;;
    package) sed -n '/^Package: handheld-engine-tour/,/^$/p' debian/control ;;
    web) sed -n '/<div id="info">/,/<\/div>/p' platform/web/enginetour.html ;;
    man) sed -n '/^\.SH DESCRIPTION/,/^\.SH CONTROLS/p' docs/man/enginetour.6 ;;
    readme) sed -n '/^## The engine tour/,/^## /p' README.md | grep -v '^<' ;;
  esac
}
for description in desktop metainfo package web man readme; do
  describe $description >"$work/description.txt"
  [ -s "$work/description.txt" ] || { problem "the $description description of the tour was not found"; continue; }
  for stem in $stems; do
    grep -qi "$stem" "$work/description.txt" || problem "the $description description of the tour leaves out its $stem page"
  done
done

# ---------------------------------------------------------------------------
# Figures the documents state, against the constants of the sources
# ---------------------------------------------------------------------------
# const_value <header> <name>: the value of a constexpr integer, its
# expression worked out over the constants of the same header it names.
const_value() {
  expression=$(sed -n "s/^constexpr [a-z0-9_]* $2 = \([^;]*\);.*/\1/p" "$1")
  [ -n "$expression" ] || { echo "?"; return; }
  for name in $(echo "$expression" | grep -oE '[A-Z_][A-Z0-9_]+'); do
    expression=$(echo "$expression" | sed "s/\b$name\b/$(const_value "$1" "$name")/g")
  done
  echo $(($expression))
}
# as_number <word or digits>
as_number() {
  case $1 in
    [0-9]*) echo "$1" ;;
    *) echo "zero one two three four five six seven eight nine ten eleven twelve" | tr ' ' '\n' |
         grep -nx "$1" | cut -d: -f1 | awk '{print $1 - 1}' ;;
  esac
}
# Each line: the header, the constant, and what follows the number in a
# document, between bars.
while IFS='|' read -r header constant follows; do
  value=$(const_value "$header" "$constant")
  [ "$value" != "?" ] || { problem "$header has no constant $constant"; continue; }
  for document in $documents; do
    grep -noiE "\b($numbers)$follows\b" "$document" | while IFS=: read -r line said; do
      number=$(as_number "$(echo "$said" | sed 's/[- ].*//' | tr 'A-Z' 'a-z')")
      [ "$number" = "$value" ] || echo "$document:$line says \"$said\"; $constant in $header is $value"
    done >>"$problems"
  done
done <<'FIGURES'
game/board.h|CELL_COUNT|( cute)? viruses
game/board.h|COLOUR_COUNT| colours
game/game.h|SERIES_MOVES| moves
audio/audio.h|AUDIO_VOICES| voices
render/layer.h|LAYER_COUNT|-layer
render/sprite.h|SPRITE_COUNT|-slot sprite
text/font.h|BUILTIN_FONT_COUNT|( built-in)?( bitmap)? fonts
FIGURES

# ---------------------------------------------------------------------------
# The keys
# ---------------------------------------------------------------------------
# How the documents name a key: an extended pattern, matched as written
# (printed with printf: the shell's echo may take \b for a backspace).
key_pattern() {
  case $1 in
    BUTTON_UP) printf '%s\n' '\bUp\b' ;;
    BUTTON_DOWN) printf '%s\n' '\bDown\b' ;;
    BUTTON_LEFT) printf '%s\n' '\bLeft\b' ;;
    BUTTON_RIGHT) printf '%s\n' '\bRight\b' ;;
    BUTTON_RETURN | BUTTON_ANY) printf '%s\n' '\bReturn\b' ;;  # any button moves a screen on: Return at least is named
    BUTTON_RSHIFT) printf '%s\n' '\b[Rr]ight Shift\b' ;;
    BUTTON_MUTE) printf '%s\n' '\bM\b' ;;
    BUTTON_MARKS) printf '%s\n' '\bC\b' ;;
    BUTTON_CODE) printf '%s\n' '\b1 to 7\b' ;;
    KEY_ESCAPE) printf '%s\n' '\bEscape\b' ;;
    KEY_F11) printf '%s\n' '\bF11\b' ;;
    KEY_F9) printf '%s\n' '\bF9\b' ;;
    KEY_F12) printf '%s\n' '\bF12\b' ;;
    KEY_MOD_ALT) printf '%s\n' 'Alt\+Enter' ;;
  esac
}
# The engine's own keys: every symbol the event pump names is either one
# behind a slot (the slots name it) or a key of its own.
engine_keys=""
for symbol in $(grep -o 'KEY_[A-Z0-9_]*' platform/events.cpp | sort -u); do
  case $symbol in
    KEY_UP | KEY_DOWN | KEY_LEFT | KEY_RIGHT | KEY_RETURN | KEY_RSHIFT | KEY_M | KEY_C | KEY_[1-7] | KEY_KP[1-7]) ;;
    KEY_ESCAPE | KEY_F11 | KEY_MOD_ALT) engine_keys="$engine_keys $symbol" ;;
    *) problem "platform/events.cpp handles $symbol, which this check does not know: name the key in the documents and here" ;;
  esac
done
slots_read() {
  grep -ho 'key_[a-z]*\[BUTTON_[A-Z]*\]' "$@" | sed 's/.*\[\(.*\)\]/\1/' | sort -u
}
# The screenshot and recording keys, of a program that turns them on.
capture_keys() {
  grep -q 'capture_keys_start(' "$@" && echo KEY_F12 KEY_F9
}
game_keys="$(slots_read game/*.cpp) $engine_keys $(capture_keys game/*.cpp)"
tour_keys="$(slots_read tour/*.cpp) $engine_keys $(capture_keys tour/*.cpp)"

# The keys section of a program's --help, a manual page's CONTROLS (its
# markup taken off), a section of the README.
help_keys() {
  env -u DISPLAY "$build/$1" --help | sed -n '/^Keys/,/^Files/p'
}
man_controls() {
  sed -n '/^\.SH CONTROLS/,/^\.SH FILES/p' "docs/man/$1.6" | sed 's/\\-/-/g; s/"//g; s/  */ /g'
}
readme_section() {
  sed -n "/^## $1/,/^## /p" README.md | grep -v '^<'
}
# check_keys <what> <file> <keys>...: the document names every key.
check_keys() {
  what=$1 file=$2; shift 2
  [ -s "$file" ] || { problem "$what: not found"; return; }
  for key in "$@"; do
    pattern=$(key_pattern "$key")
    if [ -z "$pattern" ]; then
      problem "a program reads $key, which this check does not know: name the key in the documents and here"
    else
      grep -qE "$pattern" "$file" || problem "$what does not name the key $key ($pattern)"
    fi
  done
}
help_keys virusflood >"$work/game_help.txt"
check_keys "virusflood --help" "$work/game_help.txt" $game_keys
man_controls virusflood >"$work/game_man.txt"
check_keys "virusflood(6)" "$work/game_man.txt" $game_keys
readme_section Playing >"$work/game_readme.txt"
check_keys "the README's Playing" "$work/game_readme.txt" $game_keys
sed -n '1,/^The engine tour:/p' tools/windows/how_to_play.txt >"$work/game_windows.txt"
check_keys "the game's part of tools/windows/how_to_play.txt" "$work/game_windows.txt" $game_keys
help_keys enginetour >"$work/tour_help.txt"
check_keys "enginetour --help" "$work/tour_help.txt" $tour_keys
man_controls enginetour >"$work/tour_man.txt"
check_keys "enginetour(6)" "$work/tour_man.txt" $tour_keys
readme_section "The engine tour" >"$work/tour_readme.txt"
check_keys "the README's engine tour" "$work/tour_readme.txt" $tour_keys
sed -n '/^The engine tour:/,/^Where the saves go/p' tools/windows/how_to_play.txt >"$work/tour_windows.txt"
check_keys "the tour's part of tools/windows/how_to_play.txt" "$work/tour_windows.txt" $tour_keys
# The gamepads the engine reads for every program: each document that lists a
# program's keys says what a pad does.
if grep -q '^constexpr int PAD_COUNT' platform/input.h; then
  for keys in "virusflood --help:$work/game_help.txt" "virusflood(6):$work/game_man.txt" \
      "the README's Playing:$work/game_readme.txt" "tools/windows/how_to_play.txt:tools/windows/how_to_play.txt" \
      "enginetour --help:$work/tour_help.txt" "enginetour(6):$work/tour_man.txt" \
      "the README's engine tour:$work/tour_readme.txt"; do
    grep -qiE '\bgamepads?\b' "${keys#*:}" || problem "${keys%%:*} does not say what a gamepad does"
  done
fi
echo "keys of the game:" $game_keys
echo "keys of the tour:" $tour_keys

# Every option --help lists is in the manual page's OPTIONS.
for program in virusflood enginetour; do
  sed -n '/^\.SH OPTIONS/,/^\.SH /p' "docs/man/$program.6" | sed 's/\\-/-/g' >"$work/options.txt"
  for option in $(env -u DISPLAY "$build/$program" --help | sed -n '/^Options/,/^$/p' | grep -oE -- '(^| )--?[a-z]+'); do
    grep -qE -- "(^|[ \"])$option\\b" "$work/options.txt" || problem "$program(6) OPTIONS leaves out $option"
  done
done

if [ -s "$problems" ]; then
  cat "$problems"
  fail "$(wc -l <"$problems") statements of the documents differ from the build"
fi
echo "PASS"
