#!/bin/sh
# The frame-rate overlay in a real window (under Xvfb): a program with a
# console and show_fps on shows the measured frame rate as digits in the
# top-left console cells of a screenshot.
# Usage: tests/fps_window_test.sh <build dir>
build=${1:-build}
helper="$build/fps_overlay"
frames="$build/game_frames"
. "$(dirname "$0")/tools/xvfb_common.sh"
need_tools Xvfb xdotool
need_programs "$helper" "$frames"
window_test_begin
window_program_start "$helper" fps_overlay

# The overlay is printed every frame; grab until the corner shows a rate.
for i in $(seq 1 40); do
  if "$frames" grab "$wid" "$work/shot.ppm" && "$helper" read "$work/shot.ppm" >"$work/read.txt" 2>&1; then
    echo "frame rate shown: $(cat "$work/read.txt")"
    echo "PASS"
    exit 0
  fi
  sleep 0.25
done
fail "no frame rate in the top-left cells; last read: '$(cat "$work/read.txt")'"
