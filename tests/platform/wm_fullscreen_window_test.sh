#!/bin/sh
# Fullscreen on a real desktop: the engine tour under a window manager
# (openbox in Xvfb, a 1024 x 768 screen), keys pressed as a person presses them.
#  - Alt+Enter: the window takes the whole screen and shows the picture at the
#    largest whole scale that fits (2 on 1024 x 768), centred, black around
#    it; a click on the right arrow at that scale turns the page.
#  - Alt+Enter again: the window is back at the size it was snapped to.
#  - F11 does the same as Alt+Enter.
# Usage: tests/platform/wm_fullscreen_window_test.sh <build dir>
build=${1:-build}
. "$(dirname "$0")/../tools/xvfb_common.sh"
. "$(dirname "$0")/../tools/wm_common.sh"
wm_test_begin
tour_programs "$build"

wm_program_start "$tour" '^enginetour$'
sleep 0.5
xdotool mousemove --window "$wid" 120 150
sleep 0.3

for keys in alt+Return F11; do
  grab window
  xdotool key --delay 50 "$keys"
  wait_client_size 1024x768 50 || fail "$keys: the window did not take the screen (it is $(client_size))"
  shows_scaled window $title || fail "$keys: the picture is not centred at a whole scale on black: $(cat "$work/scaled.txt")"
  echo "$keys: fullscreen, $(cat "$work/scaled.txt")"
  # The right arrow, ScreenBuffer (224, 306), at scale 2 centred on 1024 x 768.
  xdotool mousemove --window "$wid" $((272 + 224 * 2)) $((64 + 306 * 2)) click 1
  sleep 1
  grab turned
  "$frames" scaled "$work/window.ppm" "$work/turned.ppm" $title >/dev/null &&
    fail "$keys: a click on the right arrow at the fullscreen scale did not turn the page"
  xdotool key --delay 50 "$keys"
  wait_client_size 240x320 50 || fail "$keys again: the window is $(client_size), not back at 240x320"
  echo "$keys again: back at 240x320"
  sleep 0.5
done
echo "PASS"
