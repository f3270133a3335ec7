#!/bin/sh
# The frame-rate overlay in a real window (under Xvfb): a program with a
# console and show_fps on shows the measured frame rate as digits in the
# top-left console cells of a screenshot.
# Usage: tests/platform/fps_window_test.sh <build dir>
build=${1:-build}
helper="$build/fps_overlay"
frames="$build/game_frames"
. "$(dirname "$0")/../tools/xvfb_common.sh"
window_test_begin
need_programs "$helper" "$frames"
window_program_start "$helper" fps_overlay

# The overlay is printed every frame; grab until the corner shows a rate.
frame_rate_shown "$helper" shot
echo "frame rate shown: $shown"
echo "PASS"
