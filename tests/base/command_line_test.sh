#!/bin/sh
# The two programs' command lines as a person types them in a terminal
# (under script(1), which is the terminal) with no DISPLAY, so that nothing
# could open a window:
#  - --help and -h print the usage, the keys and the files on standard output,
#    nothing on standard error, status 0; --version prints the name and the
#    build's project version, status 0;
#  - an unknown option (--frobnicate, -x, a lone -) and an argument the
#    program does not take print what was wrong and the usage on standard
#    error, nothing on standard output, status 2;
# and, under Xvfb, `enginetour -- --odd-folder-name` opens the Pictures page on
# the folder of that name: its list shows the same as for a folder of a plain
# name holding the same files, and not what it shows for a folder that is
# missing.
# Usage: tests/base/command_line_test.sh <build dir>
build=${1:-build}
. "$(dirname "$0")/../tools/xvfb_common.sh"
need_tools script Xvfb xdotool xwininfo
root=$(pwd)
case $build in /*) ;; *) build="$root/$build" ;; esac
need_programs "$build/virusflood" "$build/enginetour" "$build/game_frames" "$build/wm_delete_window"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || fail "no project version in $build/CMakeCache.txt"
window_test_begin

# run <expected status> <program> <argument>...: the program with no display,
# its standard output in $work/out.txt and standard error in $work/err.txt;
# then the same in a terminal, which must show exactly those, with that status.
run() {
  expected=$1; shift
  what="$(basename "$1")${2:+ $2}${3:+ $3}"
  env -u DISPLAY -u SDL_VIDEODRIVER "$@" >"$work/out.txt" 2>"$work/err.txt" </dev/null
  status=$?
  [ $status = "$expected" ] ||
    fail "$what: status $status, not $expected (out: $(head -c 300 "$work/out.txt"); err: $(head -c 300 "$work/err.txt"))"
  line=""
  for word in "$@"; do line="$line '$word'"; done
  env -u DISPLAY -u SDL_VIDEODRIVER script -qec "$line" /dev/null >"$work/tty.txt" 2>&1 </dev/null
  tty_status=$?
  [ $tty_status = "$expected" ] || fail "$what in a terminal: status $tty_status, not $expected"
  tr -d '\r' <"$work/tty.txt" >"$work/tty_lines.txt"
  cat "$work/out.txt" "$work/err.txt" | cmp -s - "$work/tty_lines.txt" ||
    fail "$what in a terminal showed something else: $(head -c 400 "$work/tty_lines.txt")"
}

for program in virusflood enginetour; do
  exe="$build/$program"
  run 0 "$exe" --help
  [ -s "$work/err.txt" ] && fail "$program --help wrote to standard error: $(cat "$work/err.txt")"
  head -n 1 "$work/out.txt" | grep -q "^Usage: $program " || fail "$program --help: no usage line first"
  for part in "Options:" "--version" "Keys" "Escape" "Alt+Enter, F11" "Files:"; do
    grep -qF -- "$part" "$work/out.txt" || fail "$program --help does not name $part"
  done
  cp "$work/out.txt" "$work/help.txt"
  run 0 "$exe" -h
  cmp -s "$work/out.txt" "$work/help.txt" || fail "$program -h differs from --help"
  echo "$program --help: $(wc -l <"$work/help.txt") lines on standard output, status 0"

  run 0 "$exe" --version
  [ "$(cat "$work/out.txt")" = "$program (Virus Flood) $version" ] ||
    fail "$program --version printed '$(cat "$work/out.txt")', not '$program (Virus Flood) $version'"
  [ -s "$work/err.txt" ] && fail "$program --version wrote to standard error"
  echo "$program --version: $(cat "$work/out.txt")"

  for option in --frobnicate -x - --help=all; do
    run 2 "$exe" "$option"
    [ -s "$work/out.txt" ] && fail "$program $option wrote to standard output: $(head -c 200 "$work/out.txt")"
    head -n 1 "$work/err.txt" | grep -qF -- "'$option'" || fail "$program $option: the error does not name it"
    grep -q "^Usage: $program " "$work/err.txt" || fail "$program $option: no usage on standard error"
  done
  echo "$program: unknown options refused with status 2: $(head -n 1 "$work/err.txt")"
done
run 2 "$build/virusflood" board
echo "virusflood board: $(head -n 1 "$work/err.txt")"
run 2 "$build/enginetour" one two
echo "enginetour one two: $(head -n 1 "$work/err.txt")"

# The Pictures page's list, grabbed once every file of the folder was tried.
# list_of <name> <folder argument>...: the tour started in $work/pictures
# with those arguments, its list kept as $work/<name>.ppm.
list="6 166 125 278"
list_of() {
  name=$1; shift
  {
    echo '#!/bin/sh'
    printf 'cd "%s" && exec "%s"' "$work/pictures" "$build/enginetour"
    for word in "$@"; do printf " '%s'" "$word"; done
    echo
  } >"$work/start.sh"
  chmod +x "$work/start.sh"
  window_program_start "$work/start.sh" enginetour
  sleep 2
  "$build/game_frames" grab "$wid" "$work/$name.ppm" || fail "no grab of the tour started with $*"
  "$build/wm_delete_window" "$wid" || fail "could not send the close request"
  program_ends 50 "the tour started with $* did not end at the close request"
}
mkdir -p "$work/pictures/--odd-folder-name" "$work/pictures/plain" "$work/data"
for folder in --odd-folder-name plain; do
  cp "$root/tour/assets/donut.gif" "$root/tour/assets/glow.png" "$root/tour/assets/landscape.jpg" \
    "$work/pictures/$folder/"
done
list_of odd -- --odd-folder-name
list_of plain plain
list_of missing missing
"$build/game_frames" differ "$work/odd.ppm" "$work/plain.ppm" $list &&
  fail "enginetour -- --odd-folder-name does not list the files of that folder"
"$build/game_frames" differ "$work/odd.ppm" "$work/missing.ppm" $list ||
  fail "enginetour -- --odd-folder-name lists what a missing folder shows"
echo "enginetour -- --odd-folder-name: the Pictures page lists that folder"
echo "PASS"
