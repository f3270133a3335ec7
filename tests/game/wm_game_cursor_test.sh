#!/bin/sh
# The game played with the cursor keys and Return alone, on a real desktop
# under a window manager (openbox in Xvfb):
#  - Return leaves the rules screen (no cursor is drawn yet);
#  - the first Right draws the selection cursor's corners beside the first
#    colour button, and makes no move;
#  - Right then Return make a move (the moves counter changes); when the
#    cursor stood on the current colour, one more Right and Return do;
#  - right Shift ends the game with status 0.
# Usage: tests/game/wm_game_cursor_test.sh <build dir>
build=${1:-build}
. "$(dirname "$0")/../tools/xvfb_common.sh"
. "$(dirname "$0")/../tools/wm_common.sh"
wm_test_begin
game_programs "$build"
wm_game_start
rules_shown

# The pointer rests inside the window; the keys go through XTEST.
window_scale
xdotool mousemove --window "$wid" $((120 * scale)) $((100 * scale))
sleep 0.2
xdotool key --delay 0 Return
sleep 1
settle
"$frames" check-rules "$wid" >/dev/null 2>&1 && fail "Return did not leave the rules"

right_key() { xdotool key --delay 0 Right; sleep 0.5; }
right_return() { xdotool key --delay 0 Right; sleep 0.3; xdotool key --delay 0 Return; }
cursor_drawn "the first Right" right_key
cursor_moves "Right and Return" right_return

xdotool key --delay 0 Shift_R
program_ends 50 "right Shift did not end the game"
echo "PASS"
