#!/bin/sh
# The engine tour in a real window (under Xvfb): it starts with the frame-rate
# overlay showing digits, a click on the right arrow changes the page, a
# stroke drawn with the pointer on the Letters page is read as the expected
# letter, the window's close box ends it with status 0, and a second start
# opens on the page the first one was left on. The save file goes to a
# temporary XDG_DATA_HOME.
# Usage: tests/tour/tour_window_test.sh <build dir>
build=${1:-build}
overlay="$build/fps_overlay"
closer="$build/wm_delete_window"
. "$(dirname "$0")/../tools/xvfb_common.sh"
window_test_begin xwininfo
tour_programs "$build" "$overlay" "$closer"

# Drag the pointer with the button held through the points "x,y x,y ...".
drag() {
  window_scale
  first=1
  for point in $1; do
    x=${point%,*} y=${point#*,}
    xdotool mousemove --window "$wid" $((x * scale)) $((y * scale))
    [ $first = 1 ] && xdotool mousedown 1 && first=0
    sleep 0.06
  done
  xdotool mouseup 1
}
# Wait up to 5 s for the title to differ from (or, with "same", to match) grab $1.
title_changes() {
  for i in $(seq 1 20); do
    sleep 0.25
    grab now
    if "$frames" differ "$work/$1.ppm" "$work/now.ppm" $title; then
      [ "$2" = same ] || return 0
    else
      [ "$2" = same ] && return 0
    fi
  done
  return 1
}
close_and_wait() {
  "$closer" "$wid" || fail "could not send the close request"
  program_ends 50 "the close box did not end the tour"
}

window_program_start "$tour" enginetour

# The overlay prints the measured rate into the top-left console cells.
frame_rate_shown "$overlay" first
echo "frame rate shown: $shown"

# The right arrow shows the next page: its title differs.
click 224 306
title_changes first || fail "a click on the right arrow did not change the page"

# Three pages on is the Letters page; a stroke straight down is an "i".
for i in 1 2 3; do click 224 306; sleep 0.3; done
sleep 0.5
grab letters
drag "60,40 60,55 60,70 60,85 60,100 60,115 60,130 60,140"
for i in $(seq 1 20); do
  grep -q "recognised" "$work/out.txt" && break
  sleep 0.25
done
grep -q "recognised i," "$work/out.txt" || fail "the stroke was not read as i: $(cat "$work/out.txt")"
close_and_wait

# A second start opens on the Letters page again.
[ -s "$XDG_DATA_HOME/enginetour/tour.sav" ] || fail "no save file"
window_program_start "$tour" enginetour
sleep 1
title_changes letters same || fail "the second start did not open on the saved page"
close_and_wait
echo "PASS"
