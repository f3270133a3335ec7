#!/bin/sh
# The real program in a real window (under Xvfb): it starts on the rules
# screen, which matches the frame rendered headless; a click passes the rules,
# a click on a colour button makes a move (the counter changes), and a click
# on the close button ends the program with status 0.
# Usage: tests/game/game_window_test.sh <build dir>
build=${1:-build}
game="$build/virusflood"
frames="$build/game_frames"
. "$(dirname "$0")/../tools/xvfb_common.sh"
window_test_begin
need_programs "$game" "$frames"
# The window appears and shrinks to 240 x 320 on the first frame.
window_program_start "$game" virusflood
grep -q "Loading..." "$work/out.txt" || fail "no start-up line"

. "$(dirname "$0")/../tools/game_moves.sh"
rules_shown
leave_rules_and_move
echo "peak resident memory on the play screen: $(sed -n 's/^VmHWM: *//p' /proc/$pid/status)"

# The close button ends the program with status 0.
click 232 8
program_ends 50 "the close button did not end the program"
echo "PASS"
