# wine_desktop.sh: the "desktop" mode of wine_test.sh, sourced by it once
# the Windows build is made and Xvfb runs. virusflood.exe under Wine with a
# real window manager (openbox), used as a person uses it:
#  - both programs carry the game's icon, version information and a DPI-aware
#    manifest as resources, and the window shows the icon (_NET_WM_ICON);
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
#  - the close box's request ends it with status 0.
. "$root/tests/tools/wm_common.sh"
need_tools wrestool openbox xprop wmctrl
for program in virusflood enginetour; do
  exe="$win/$program.exe"
  wrestool -l "$exe" >"$work/resources.txt" || fail "no resources in $program.exe"
  grep -q "type=group_icon" "$work/resources.txt" || fail "$program.exe has no icon: $(cat "$work/resources.txt")"
  grep -q "type=version" "$work/resources.txt" || fail "$program.exe has no version information"
  wrestool -x --raw -t 24 "$exe" | grep -q "<dpiAware" || fail "$program.exe has no DPI-aware manifest"
  echo "$program.exe: icon, version $(strings -el "$exe" | grep -A1 '^FileVersion$' | tail -n 1), manifest"
done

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

"$closer" "$wid" || fail "could not send the close request"
program_ends 100 "the close request did not end the program"
echo "PASS"
