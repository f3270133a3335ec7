#!/bin/sh
# The game on a real desktop: under a window manager (openbox in Xvfb),
# played as a person plays it.
#  - The window's border is dragged with the pointer to sizes on both sides of
#    the midpoint; a second after the button is let go the client area is
#    480 x 640 (360 wide or more) or 240 x 320, and shows the whole rules
#    screen exactly as rendered headless.
#  - The window carries the game's icon (_NET_WM_ICON, 64 x 64).
#  - Keys tapped as fast as a script can (press and release back to back)
#    reach the game: Return shows the rules whole and then leaves them, a
#    number key makes a move (the moves counter changes), right Shift ends
#    the game with status 0.
#  - Keys 1 and 2 pressed 150 ms apart, the second while the first move still
#    plays: two moves counted (the counter's digits read from the screen).
# Usage: tests/game/wm_game_window_test.sh <build dir>
build=${1:-build}
. "$(dirname "$0")/../tools/xvfb_common.sh"
. "$(dirname "$0")/../tools/wm_common.sh"
wm_test_begin
game_programs "$build"
wm_game_start
rules_shown

# The icon: 64 x 64 pixels.
xprop -id "$wid" _NET_WM_ICON | head -n 1 | grep -q 'Icon (64 x 64)' ||
  fail "no 64 x 64 icon on the window: $(xprop -id "$wid" _NET_WM_ICON | head -c 200)"

# Border drags, each from the size the previous one left.
drags_snap_rules "360 460 480x640" "290 380 240x320" "400 700 480x640" "359 500 240x320" "470 620 480x640" \
                 "300 360 240x320"

# Quick taps: the pointer rests inside the window (keys go through XTEST).
window_scale
xdotool mousemove --window "$wid" $((120 * scale)) $((100 * scale))
sleep 0.2
xdotool key --delay 0 Return  # the rules were shown whole already: this one leaves them
sleep 1
settle
"$frames" check-rules "$wid" >/dev/null 2>&1 && fail "a quick tap of Return did not leave the rules"

# A number key makes a move; if its colour was the current one, the next key does.
moved=""
for key in 1 2; do
  xdotool key --delay 0 "$key"
  if counter_changes 16; then moved=$key; break; fi
done
[ -n "$moved" ] || fail "no number key made a move"
echo "the number key $moved made a move"
settle
xdotool key --delay 0 KP_3
counter_changes 16 || { xdotool key --delay 0 KP_4; counter_changes 16; } || fail "no keypad key made a move"
echo "a keypad key made a move"

# The moves left that before.ppm shows (the headless engine's start-up line comes first).
moves_read() {
  "$frames" counter "$work/before.ppm" >"$work/counter.txt" || fail "the moves counter cannot be read"
  tail -n 1 "$work/counter.txt"
}
# The last move was colour 3 or 4 (keypad 3 or 4): neither 1 nor 2 is the current colour.
settle
left=$(moves_read) && [ -n "$left" ] || fail "the moves counter cannot be read"
xdotool key --delay 150 1 2
sleep 3
settle
now=$(moves_read) && [ -n "$now" ] || fail "the moves counter cannot be read"
[ "$now" -eq $((left - 2)) ] || fail "keys 1 and 2 pressed 150 ms apart: $left moves left, then $now, not $((left - 2))"
echo "keys 1 and 2 pressed 150 ms apart: $left moves left, then $now"

xdotool key --delay 0 Shift_R
program_ends 50 "a quick tap of right Shift did not end the game"
echo "PASS"
