#!/bin/sh
# The window manager's maximise on a real desktop: the game under openbox in
# Xvfb (a 1024 x 768 screen), the window maximised and restored through the
# window manager's own state requests (wmctrl), as its maximise button does.
#  - Maximised from 240 x 320: the window keeps the size openbox gives it and
#    shows the rules screen at the largest whole scale that fits, centred on
#    black; a click on the scaled screen leaves the rules.
#  - In play, maximised from 240 x 320 and from 480 x 640: a click on a scaled
#    colour button makes a move; restored, the window is back at the size it
#    had, showing what the maximised window showed.
#  - Maximised only upwards (the width kept) from 480 x 640: the picture is
#    centred too; restored, 480 x 640.
#  - A border drag after a restore still snaps to one of the two sizes.
# Usage: tests/platform/wm_maximise_window_test.sh <build dir>
build=${1:-build}
. "$(dirname "$0")/../tools/xvfb_common.sh"
. "$(dirname "$0")/../tools/wm_common.sh"
wm_test_begin wmctrl
game_programs "$build"
. "$(dirname "$0")/../tools/wm_maximise.sh"
rules="10 0 229 140"  # the rules' text, typed out and still

wm_game_start
rules_shown

# The rules screen maximised: scaled and centred, and a click on it leaves the rules.
grab small
maximise maximized_vert,maximized_horz
wait_maximised || fail "openbox did not maximise the window (it is $(client_size))"
shows_scaled small $rules || fail "maximised from 240x320: not centred at a whole scale on black: $(cat "$work/scaled.txt")"
echo "maximised from 240x320: $(client_size), $(cat "$work/scaled.txt")"
screen_grab rules
"$frames" check-rules-file "$work/rules.ppm" >"$work/check.txt" ||
  fail "maximised: the rules screen does not match the headless frame: $(cat "$work/check.txt")"
view_click 120 200
sleep 1
screen_settle
"$frames" check-rules-file "$work/before.ppm" >/dev/null && fail "maximised: a click did not leave the rules"
echo "maximised: a click left the rules"
unmaximise maximized_vert,maximized_horz
wait_client_size 240x320 50 || fail "restored: the window is $(client_size), not back at 240x320"

# In play, from both sizes.
maximised_move_and_restore 240x320
drag_border_to 360 460
wait_client_size 480x640 30 || fail "dragged to 360 x 460: the client area is $(client_size), not 480x640"
sleep 0.5
maximised_move_and_restore 480x640

# Upwards only: the width kept, the picture centred in the height.
sleep 1
[ "$(client_size)" = 480x640 ] || fail "restored: the window left 480x640 for $(client_size)"
settle
cp "$work/before.ppm" "$work/doubled.ppm"
maximise maximized_vert
wait_maximised || fail "openbox did not maximise the window upwards (it is $(client_size))"
shows_scaled doubled $counter || fail "maximised upwards from 480x640: $(cat "$work/scaled.txt")"
echo "maximised upwards from 480x640: $(client_size), $(cat "$work/scaled.txt")"
unmaximise maximized_vert
wait_client_size 480x640 50 || fail "restored from upwards: the window is $(client_size), not back at 480x640"
echo "restored from upwards: 480x640"

drag_border_to 290 380
wait_client_size 240x320 30 || fail "restored, dragged to 290 x 380: $(client_size), not 240x320"
echo "restored, dragged to 290 x 380: 240x320"
echo "PASS"
