#!/bin/sh
# The Windows build under Wine (tools/windows/build.sh builds it first).
#   tests/win32/wine_test.sh unit [native build dir]
#       the unit tests as two console programs (engine_tests.exe,
#       program_tests.exe), with no display, the
#       stripped game's size against the README's figure, and both
#       programs' --version and an unknown option, with no display, and the
#       release zip: what it holds, and both programs linked again from its
#       relink kit as its relink.txt says
#   tests/win32/wine_test.sh window [native build dir]
#       virusflood.exe in a real window under Xvfb: it starts at 240 x 320 on
#       the rules screen, which equals the frame rendered headless pixel for
#       pixel; a click passes the rules, a click on a colour button makes a
#       move, a resize to 360 wide snaps to 480 x 640 (still the same frames,
#       doubled) and one to 359 wide back to 240 x 320, and the close box's
#       request ends it with status 0
#   tests/win32/wine_test.sh folders [native build dir]
#       enginetour.exe with the user's application data folder named in
#       Cyrillic and in Chinese under code page 1252: its saves are written
#       there and read back (tests/win32/wine_folders.sh)
#   tests/win32/wine_test.sh vdesktop [native build dir]
#       the game in Wine's own virtual desktop, no window manager: F11 and
#       the caption's maximise button show the rules at a whole scale,
#       centred (tests/win32/wine_vdesktop.sh)
#   tests/win32/wine_test.sh install [native build dir]
#       the installer built with makensis: a silent install for the user,
#       both programs started from the installed folder, a silent uninstall
#       that removes every installed file and keeps the saves
#       (tests/win32/wine_install.sh; skipped without makensis)
#   tests/win32/wine_test.sh desktop [native build dir]
#       the same under a real window manager, with the border dragged by the
#       pointer, quick key taps, the window maximised and restored, and the
#       programs' resources (tests/win32/wine_desktop.sh)
# The native build dir (default build-test) gives the headless frame renderer
# and the close-request sender.
root=$(cd "$(dirname "$0")/../.." && pwd)
mode=${1:-unit}
native=${2:-build-test}
win="$root/build-win"
cd "$root"
. "$root/tests/tools/xvfb_common.sh"
need_tools wine wineserver x86_64-w64-mingw32-g++-posix

# One private Wine prefix in the build folder; no Wine debug chatter.
WINEPREFIX="$win/wine"
WINEDEBUG=-all
export WINEPREFIX WINEDEBUG

# The build prints a line per phase (and a log's end when one fails); with
# nothing changed it rebuilds nothing.
tools/windows/build.sh --tests || fail "the Windows build failed"
# A Wine session keeps the display it started with: let the last one end first.
wineserver -w

if [ "$mode" = unit ]; then
  for program in engine_tests program_tests; do
    log="$win/$program.log"
    (unset DISPLAY; SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy wine "$win/$program.exe") >"$log" 2>&1
    status=$?
    wineserver -w
    echo "$program.exe: $(tr -d '\r' <"$log" | grep -E '^\[  PASSED  \]|^\[  FAILED  \] [0-9]+ test' | tr '\n' ' ')"
    [ $status = 0 ] || { grep -A8 'Failure\|FAILED' "$log" | head -n 60; fail "$program.exe under Wine, status $status"; }
  done
  # The README states the stripped game's size ("one .exe of about N MB"); it
  # holds within a tenth of that figure.
  stated=$(sed -n 's/.*one \.exe of about \([0-9.]*\) MB.*/\1/p' README.md)
  [ -n "$stated" ] || fail "the README states no size of the .exe (one .exe of about N MB)"
  x86_64-w64-mingw32-strip -o "$win/size_check.exe" "$win/virusflood.exe" || fail "could not strip virusflood.exe"
  bytes=$(wc -c <"$win/size_check.exe")
  rm -f "$win/size_check.exe"
  awk -v mb="$stated" -v b="$bytes" 'BEGIN { d = b - mb * 1e6; if (d < 0) d = -d; exit !(d <= mb * 1e5) }' ||
    fail "the README says the stripped virusflood.exe is about $stated MB; it is $bytes bytes: write about \
$(awk -v b="$bytes" 'BEGIN { printf "%.1f", b / 1e6 }') MB"
  echo "stripped virusflood.exe: $bytes bytes, about $stated MB as the README says"
  # The command line with no display: --version answers (a window program
  # writes to where its output goes, or to the console it was started from)
  # and an unknown option is refused with status 2, neither with a window.
  version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$win/CMakeCache.txt")
  for program in virusflood enginetour; do
    (unset DISPLAY; wine "$win/$program.exe" --version) >"$win/version.txt" 2>&1 </dev/null ||
      fail "$program.exe --version: status $?"
    [ "$(tr -d '\r' <"$win/version.txt")" = "$program (Virus Flood) $version" ] ||
      fail "$program.exe --version printed: $(head -c 200 "$win/version.txt")"
    (unset DISPLAY; wine "$win/$program.exe" --frobnicate) >"$win/version.txt" 2>&1 </dev/null
    status=$?
    [ $status = 2 ] || fail "$program.exe --frobnicate: status $status, not 2"
    echo "$program.exe: --version and an unknown option answered without a window"
  done
  rm -f "$win/version.txt"
  # The release zip: both programs, the readme naming both, the licences,
  # where the sources are, SDL's source, and a relink kit that links again:
  # both programs are linked from it as relink.txt says (with the SDL this
  # build used) and answer --version.
  kit="$win/release_check"
  rm -rf "$kit"
  mkdir -p "$kit"
  (cd "$kit" && unzip -q "$win/virusflood-windows.zip") || fail "the release zip does not unpack"
  for f in virusflood.exe enginetour.exe readme.txt licence.txt licences/LGPL-2.1.txt licences/SDL-1.2.txt \
           licences/zlib.txt licences/libpng.txt licences/giflib.txt licences/sources.txt relink/relink.txt; do
    [ -s "$kit/$f" ] || fail "the release zip has no $f"
  done
  ls "$kit"/source/libsdl1.2_*.orig.tar.* "$kit"/source/libsdl1.2_*.dsc >/dev/null 2>&1 || fail "the release zip has no SDL source"
  for program in virusflood.exe enginetour.exe; do
    grep -q "$program" "$kit/readme.txt" || fail "readme.txt does not name $program"
  done
  grep -q 'APPDATA' "$kit/readme.txt" || fail "readme.txt does not say where saves go"
  x86_64-w64-mingw32-objcopy --remove-section=.drectve "$root/.cache/windows/prefix/lib/libSDL.a" "$kit/relink/libSDL.a"
  sed -n '/^     x86_64-w64-mingw32-g++-posix -static/,/-o [a-z]*\.exe/p' "$kit/relink/relink.txt" | tr -d '\r' |
    awk '{ line = line " " $0 } /-o [a-z]*\.exe/ { print line; line = "" }' >"$kit/link.txt"
  [ "$(wc -l <"$kit/link.txt")" = 2 ] || fail "relink.txt gives no two link commands"
  while read -r command; do
    (cd "$kit/relink" && eval "$command") >"$kit/link.log" 2>&1 || fail "relinking failed: $(tail -n 5 "$kit/link.log")"
  done <"$kit/link.txt"
  for program in virusflood enginetour; do
    (unset DISPLAY; wine "$kit/relink/$program.exe" --version) >"$kit/version.txt" 2>&1 </dev/null ||
      fail "the relinked $program.exe --version: status $?"
    [ "$(tr -d '\r' <"$kit/version.txt")" = "$program (Virus Flood) $version" ] ||
      fail "the relinked $program.exe printed: $(head -c 200 "$kit/version.txt")"
  done
  rm -rf "$kit"
  echo "release zip: programs, readme, licences, sources, SDL's source; both programs relinked from its kit"
  echo "PASS"
  exit 0
fi

frames="$native/game_frames"
closer="$native/wm_delete_window"
need_tools Xvfb xdotool xwininfo
need_programs "$frames" "$closer"

# The window tests' start and end (tests/tools/xvfb_common.sh), with Wine's
# own processes ended too.
window_test_begin
wine_test_end() {
  wineserver -k 2>/dev/null
  window_test_end
}
trap wine_test_end EXIT

# The game started under Wine; its X window is the client area, the caption
# the executable's name. Sets $pid and $wid. The prefix outlives a run, and
# the game goes on with the board and the window's size an earlier run left
# in its save folder (%APPDATA%\virusflood): wine_game_forget removes that
# folder first, so the game starts on the rules screen at 240 x 320.
wine_game_forget() {
  rm -rf "$WINEPREFIX"/drive_c/users/*/AppData/Roaming/virusflood \
         "$WINEPREFIX"/drive_c/users/*/"Application Data"/virusflood
}
wine_game_start() {
  wine_game_forget
  wine "$win/virusflood.exe" >"$work/out.txt" 2>&1 &
  pid=$!
  window_find '^virusflood$' 200
  [ -n "$wid" ] || fail "no window named virusflood"
}
# SDL on Windows reads the pointer's position once per pump, after the
# buttons: a click sent together with its move would land where the pointer
# was. Move first, as a hand does, then click.
click() {
  xdotool mousemove --window "$wid" $(($1 * scale)) $(($2 * scale))
  sleep 0.1
  xdotool click 1
}
. "$root/tests/tools/game_moves.sh"

if [ "$mode" = desktop ]; then
  . "$root/tests/win32/wine_desktop.sh"
  exit 0
fi
if [ "$mode" = vdesktop ]; then
  . "$root/tests/win32/wine_vdesktop.sh"
  exit 0
fi
if [ "$mode" = install ]; then
  . "$root/tests/win32/wine_install.sh"
  exit 0
fi
if [ "$mode" = folders ]; then
  . "$root/tests/win32/wine_folders.sh"
  exit 0
fi

wine_game_start
client_size() { xwininfo -id "$wid" | sed -n 's/.*Width: *\([0-9]*\).*/\1/p; s/.*Height: *\([0-9]*\).*/\1/p' | paste -sd x; }
wait_size() {
  for i in $(seq 1 50); do
    [ "$(client_size)" = "$1" ] && return 0
    sleep 0.1
  done
  return 1
}
wait_size 240x320 || fail "the window did not shrink to 240x320 (it is $(client_size))"

# Keys and the pointer arrive only while the pointer is inside the window;
# outside it a corner of the window is left unpainted.
xdotool mousemove --window "$wid" 120 160
rules_shown

# The doubled window shows the same frames; 359 wide snaps back to the small one.
xdotool windowsize "$wid" 360 330
wait_size 480x640 || fail "a resize to 360 wide did not snap to 480x640 (it is $(client_size))"
xdotool mousemove --window "$wid" 240 320
sleep 0.3
"$frames" check-rules "$wid" >"$work/check.txt" 2>&1 || fail "the doubled rules screen differs: $(tail -n 1 "$work/check.txt")"
xdotool windowsize "$wid" 359 700
wait_size 240x320 || fail "a resize to 359 wide did not snap to 240x320 (it is $(client_size))"
xdotool mousemove --window "$wid" 120 160

scale=1
leave_rules_and_move
[ -n "${WINE_SCREENSHOT:-}" ] && "$frames" grab "$wid" "$WINE_SCREENSHOT"

# The close box's request (WM_DELETE_WINDOW) ends the program with status 0.
"$closer" "$wid" || fail "could not send the close request"
program_ends 100 "the close request did not end the program"
grep -q "Loading..." "$work/out.txt" || echo "note: no start-up line reached the terminal"
echo "PASS"
