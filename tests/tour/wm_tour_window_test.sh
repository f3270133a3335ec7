#!/bin/sh
# The engine tour on a real desktop: under a window manager (openbox in
# Xvfb), used as a person uses it.
#  - The window's border is dragged with the pointer to sizes on both sides of
#    the midpoint; a second after the button is let go the client area is
#    480 x 640 (360 wide or more) or 240 x 320, and the picture is whole: a
#    click on the right arrow in the bottom-right corner, at the window's
#    scale, changes the page title at the top.
#  - The window carries the game's icon (_NET_WM_ICON, 64 x 64).
#  - Five quick taps of the right cursor key (press and release back to back)
#    turn five pages, one each.
# The save file goes to a temporary XDG_DATA_HOME.
# Usage: tests/tour/wm_tour_window_test.sh <build dir>
build=${1:-build}
closer="$build/wm_delete_window"
. "$(dirname "$0")/../tools/xvfb_common.sh"
. "$(dirname "$0")/../tools/wm_common.sh"
wm_test_begin
tour_programs "$build" "$closer"

# Wait up to 5 s for the title to differ from grab $1.
title_changes() { retry 20 title_differs "$1"; }
title_differs() {
  grab now
  "$frames" differ "$work/$1.ppm" "$work/now.ppm" $title
}

wm_program_start "$tour" '^enginetour$'
sleep 0.5
xprop -id "$wid" _NET_WM_ICON | head -n 1 | grep -q 'Icon (64 x 64)' ||
  fail "no 64 x 64 icon on the window: $(xprop -id "$wid" _NET_WM_ICON | head -c 200)"

for step in "360 460 480x640" "290 380 240x320" "380 500 480x640" "350 620 240x320"; do
  set -- $step
  drag_border_to "$1" "$2"
  sleep 1
  [ "$(client_size)" = "$3" ] || fail "dragged to $1 x $2: the client area is $(client_size), not $3"
  grab before
  click 224 306
  title_changes before || { [ -n "${WM_SHOT:-}" ] && import -window root "$WM_SHOT"; fail "dragged to $1 x $2: a click on the right arrow did not change the page"; }
  echo "dragged to $1 x $2: $3, whole"
done

# Quick taps with the pointer resting inside the window (keys go through XTEST).
window_scale
xdotool mousemove --window "$wid" $((120 * scale)) $((150 * scale))
sleep 0.3
turned=0
for tap in 1 2 3 4 5; do
  grab before
  xdotool key --delay 0 Right
  title_changes before && turned=$((turned + 1))
  sleep 0.3
done
[ $turned = 5 ] || fail "five quick taps of the right key turned $turned pages"
echo "five quick taps turned five pages"

"$closer" "$wid" || fail "could not send the close request"
program_ends 50 "the close box did not end the tour"
echo "PASS"
