# wine_desktop.sh: the "desktop" mode of wine_test.sh, sourced by it once
# the Windows build is made and Xvfb runs. virusflood.exe under Wine with a
# real window manager (openbox), used as a person uses it:
#  - each program carries its own icon at 16, 24, 32, 48, 64 and 256 px (the
#    256 as PNG), version information with the company and copyright, and a
#    DPI-aware manifest as resources, exports nothing, and the window shows
#    the icon (_NET_WM_ICON);
#  - the border dragged with the pointer to sizes on both sides of the
#    midpoint gives, a second after the release, a client area of 480 x 640
#    or 240 x 320 showing the whole rules screen as rendered headless;
#  - quick taps (press and release back to back) reach the game: Return
#    leaves the rules, a number key makes a move, F12 writes a screenshot
#    into %APPDATA%\virusflood\;
#  - maximised by the window manager (wmctrl, as its maximise button) from
#    240 x 320 and from 480 x 640, the window shows the picture at the largest
#    whole scale, centred on black, a click on a scaled colour button makes a
#    move, and restored it is back at the size it had (tests/tools/wm_maximise.sh);
#  - Alt+Enter and F11 from 240 x 320 and from 480 x 640: the window covers
#    the whole 1024 x 768 screen without its frame and shows the picture at
#    scale 2, centred on black, a click on a scaled colour button makes a
#    move; pressed again, the window is back at the size it had;
#  - the close box's request ends it with status 0.
. "$root/tests/tools/wm_common.sh"
need_tools wrestool icotool openbox xprop wmctrl
for program in virusflood enginetour; do
  exe="$win/$program.exe"
  wrestool -l "$exe" >"$work/resources.txt" || fail "no resources in $program.exe"
  grep -q "type=group_icon" "$work/resources.txt" || fail "$program.exe has no icon: $(cat "$work/resources.txt")"
  grep -q "type=version" "$work/resources.txt" || fail "$program.exe has no version information"
  wrestool -x --raw -t 24 "$exe" | grep -q "<dpiAware" || fail "$program.exe has no DPI-aware manifest"
  # Its own icon at every size the shell asks for, the largest PNG-compressed.
  wrestool -x -t 14 "$exe" >"$work/$program.ico" || fail "$program.exe: its icon cannot be read"
  sizes=$(icotool -l "$work/$program.ico" | sed -n 's/.*--width=\([0-9]*\).*/\1/p' | sort -n | paste -sd' ')
  [ "$sizes" = "16 24 32 48 64 256" ] || fail "$program.exe: its icon has the sizes $sizes, not 16 24 32 48 64 256"
  file "$work/$program.ico" | grep -q '256x256 with PNG image data' || fail "$program.exe: the 256 px icon is no PNG"
  for name in CompanyName LegalCopyright FileDescription ProductName; do
    strings -el "$exe" | grep -qx "$name" || fail "$program.exe: the version information has no $name"
  done
  x86_64-w64-mingw32-objdump -p "$exe" | grep -q 'Export Address Table' &&
    fail "$program.exe exports $(x86_64-w64-mingw32-objdump -p "$exe" | grep -c '^\s*\[ *[0-9]*\]') symbols"
  echo "$program.exe: icon at $sizes, version $(strings -el "$exe" | grep -A1 '^FileVersion$' | tail -n 1), manifest, no exports"
done
cmp -s "$work/virusflood.ico" "$work/enginetour.ico" && fail "enginetour.exe carries the game's icon"

wm_start
wine_game_start
wait_client_size 240x320 50 || fail "the window did not shrink to 240x320 (it is $(client_size))"
xprop -id "$wid" _NET_WM_ICON | head -n 1 | grep -q 'Icon (' || fail "the window shows no icon"

. "$root/tests/tools/wm_maximise.sh"
rules_shown

drags_snap_rules "360 460 480x640" "290 380 240x320" "400 520 480x640" "355 600 240x320"

# Keys reach the window while the pointer is inside it.
xdotool mousemove --window "$wid" 120 100
sleep 0.3
xdotool key --delay 0 Return
sleep 1
settle
"$frames" check-rules "$wid" >/dev/null 2>&1 && fail "a quick tap of Return did not leave the rules"
xdotool key --delay 0 1
counter_changes 16 || { xdotool key --delay 0 2; counter_changes 16; } || fail "no number key made a move"
echo "a number key made a move"
# F12 writes a screenshot into the game's folder under %APPDATA%.
shot_written() { [ -n "$(find "$WINEPREFIX/drive_c/users" -path '*/virusflood/virusflood-*.png' 2>/dev/null)" ]; }
xdotool key --delay 0 F12
retry 20 shot_written || fail "F12 wrote no screenshot into %APPDATA%\\virusflood"
echo "F12 wrote $(find "$WINEPREFIX/drive_c/users" -path '*/virusflood/virusflood-*.png' | sed 's|.*/drive_c/|C:/|')"

maximised_move_and_restore 240x320
drag_border_to 360 460
wait_client_size 480x640 30 || fail "dragged to 360 x 460: the client area is $(client_size), not 480x640"
sleep 0.5
maximised_move_and_restore 480x640

# The whole screen by the keys, from the doubled window and then the small one.
fullscreen_move_and_back() {
  settle
  cp "$work/before.ppm" "$work/window.ppm"
  xdotool mousemove --window "$wid" 120 100
  sleep 0.3
  xdotool key --delay 50 "$2"
  wait_client_size 1024x768 50 || fail "$2 from $1: the window did not take the screen (it is $(client_size))"
  shows_scaled window $counter || fail "$2 from $1: $(cat "$work/scaled.txt")"
  echo "$2 from $1: $(client_size), $(cat "$work/scaled.txt")"
  screen_settle
  view_click 120 296
  screen_moved || { view_click 153 276; screen_moved; } || fail "$2 from $1: a colour button made no move"
  screen_settle
  grab whole
  xdotool key --delay 50 "$2"
  wait_client_size "$1" 50 || fail "$2 again: the window is $(client_size), not back at $1"
  sleep 0.5
  grab back
  "$frames" scaled "$work/back.ppm" "$work/whole.ppm" $counter >"$work/scaled.txt" ||
    fail "back at $1: not the picture the whole screen showed: $(cat "$work/scaled.txt")"
  echo "$2 again: back at $1"
}
fullscreen_move_and_back 480x640 alt+Return
# Under Wine and openbox the first drag of the frame after a click in the
# whole screen starts no resize (the frame never changes size, whatever the
# game does); a second one does. Said, and tried once more.
drag_border_to 290 380
wait_client_size 240x320 30 || {
  echo "note: the first border drag after the whole screen started no resize; dragged again"
  drag_border_to 290 380
  wait_client_size 240x320 30
} || fail "dragged to 290 x 380: the client area is $(client_size), not 240x320"
fullscreen_move_and_back 240x320 F11

"$closer" "$wid" || fail "could not send the close request"
program_ends 100 "the close request did not end the program"
echo "PASS"
