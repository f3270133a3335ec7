#!/bin/sh
# The window manager's maximise on a real desktop: the game under openbox in
# Xvfb (a 1024 x 768 screen), the window maximised and restored through the
# window manager's own state requests (wmctrl), as its maximise button does.
#  - Maximised from 240 x 320: the window keeps the size openbox gives it and
#    shows the rules screen at the largest whole scale that fits, centred on
#    black; a click on the scaled screen leaves the rules and a click on a
#    scaled colour button makes a move.
#  - Restored: back at 240 x 320, showing what the maximised window showed.
#  - The same from 480 x 640, and maximised only upwards (the width kept):
#    restored, the window is back at 480 x 640.
#  - A border drag after each restore still snaps to one of the two sizes.
# Usage: tests/wm_maximise_window_test.sh <build dir>
build=${1:-build}
game="$build/virusflood"
frames="$build/game_frames"
. "$(dirname "$0")/tools/xvfb_common.sh"
. "$(dirname "$0")/tools/wm_common.sh"
need_tools Xvfb xdotool xwininfo xprop openbox wmctrl
need_programs "$game" "$frames"
window_test_begin
rules="10 0 229 140"  # the rules' text, typed out and still

grab() { "$frames" grab "$wid" "$work/$1.ppm" || fail "no grab"; }
# Ask openbox to add or remove maximised states (wmctrl's -b names).
maximise() { wmctrl -i -r "$wid" -b "$1" || fail "wmctrl -b $1 failed"; }
# Wait up to 5 s for the client area to grow past 480 x 640 in height.
wait_maximised() {
  for i in $(seq 1 50); do
    set -- $(client_size | tr x ' ')
    [ "$2" -gt 640 ] && return 0
    sleep 0.1
  done
  return 1
}
# Wait up to 5 s for the grab "full" to show grab $1's rectangle $2..$5 at a whole scale, centred on black.
shows_scaled() {
  shot=$1
  shift
  for i in $(seq 1 20); do
    grab full
    "$frames" scaled "$work/$shot.ppm" "$work/full.ppm" "$@" >"$work/scaled.txt" && return 0
    sleep 0.25
  done
  return 1
}
# The maximised picture's scale and top-left corner, from the check's "scale S at (X, Y)".
view_of() { set -- $(tr -d '(),' <"$work/scaled.txt"); s=$2 left=$4 top=$5; }
# A click at a ScreenBuffer position in the maximised window's picture.
click() {
  xdotool mousemove --window "$wid" $((left + $1 * s + s / 2)) $((top + $2 * s + s / 2))
  sleep 0.1
  xdotool click 1
}
# The screen the maximised window shows, one pixel of each block, as $work/$1.ppm.
screen_grab() { grab full; "$frames" unscale "$work/full.ppm" "$work/$1.ppm" || fail "no screen in the grab"; }
# Wait up to 10 s for the moves counter to stay the same between two grabs; leaves it in before.ppm.
screen_settle() {
  for i in $(seq 1 40); do
    screen_grab a
    sleep 0.25
    screen_grab before
    "$frames" differ "$work/a.ppm" "$work/before.ppm" $counter || return 0
  done
  fail "the counter never settles"
}
# Wait up to 4 s for the moves counter to change from before.ppm.
screen_moved() {
  for i in $(seq 1 16); do
    sleep 0.25
    screen_grab after
    "$frames" differ "$work/before.ppm" "$work/after.ppm" $counter && return 0
  done
  return 1
}

wm_start
window_program_start "$game" '^virusflood$'
wait_client_size 240x320 50 || fail "the window did not start at 240x320 (it is $(client_size))"
. "$(dirname "$0")/tools/game_moves.sh"
rules_shown

# From 240 x 320: maximised, the rules screen scaled and centred; clicks follow the scale.
grab small
maximise add,maximized_vert,maximized_horz
wait_maximised || fail "openbox did not maximise the window (it is $(client_size))"
shows_scaled small $rules || fail "maximised from 240x320: not centred at a whole scale on black: $(cat "$work/scaled.txt")"
view_of
echo "maximised from 240x320: $(client_size), $(cat "$work/scaled.txt")"
screen_grab rules
"$frames" check-rules-file "$work/rules.ppm" >"$work/check.txt" ||
  fail "maximised: the rules screen does not match the headless frame: $(cat "$work/check.txt")"
click 120 200
sleep 1
screen_settle
"$frames" check-rules-file "$work/before.ppm" >/dev/null && fail "maximised: a click did not leave the rules"
# A colour button makes a move; if the first was the current colour, the second does.
click 120 296
screen_moved || { click 153 276; screen_moved; } || fail "maximised: a click on a colour button made no move"
echo "maximised: a click left the rules, a colour button made a move"
screen_settle
grab maximised
maximise remove,maximized_vert,maximized_horz
wait_client_size 240x320 50 || fail "restored: the window is $(client_size), not back at 240x320"
sleep 0.5
grab restored
"$frames" scaled "$work/restored.ppm" "$work/maximised.ppm" $counter >"$work/scaled.txt" ||
  fail "restored to 240x320: not the picture the maximised window showed: $(cat "$work/scaled.txt")"
echo "restored: 240x320"

# From 480 x 640, maximised both ways and upwards only; restored, 480 x 640 again.
for states in maximized_vert,maximized_horz maximized_vert; do
  drag_border_to 360 460
  wait_client_size 480x640 30 || fail "dragged to 360 x 460: the client area is $(client_size), not 480x640"
  sleep 0.5
  settle
  cp "$work/before.ppm" "$work/doubled.ppm"
  maximise "add,$states"
  wait_maximised || fail "openbox did not maximise the window ($states; it is $(client_size))"
  shows_scaled doubled $counter || fail "maximised ($states) from 480x640: $(cat "$work/scaled.txt")"
  echo "maximised ($states) from 480x640: $(client_size), $(cat "$work/scaled.txt")"
  maximise "remove,$states"
  wait_client_size 480x640 50 || fail "restored ($states): the window is $(client_size), not back at 480x640"
  sleep 1
  [ "$(client_size)" = 480x640 ] || fail "restored ($states): the window left 480x640 for $(client_size)"
  echo "restored ($states): 480x640"
  drag_border_to 290 380
  wait_client_size 240x320 30 || fail "restored ($states), dragged to 290 x 380: $(client_size), not 240x320"
  echo "restored ($states), dragged to 290 x 380: 240x320"
done
echo "PASS"
