#!/bin/sh
# The game played with a gamepad alone on a real desktop (openbox in Xvfb),
# through SDL's own joystick driver: the pad is a named pipe given to SDL as
# its joystick device (SDL_JOYSTICK_DEVICE), into which the test writes the
# kernel's joystick events (8 bytes each: time, value, type, number) as a
# thumb makes them. No key, no mouse:
#  - the pad is plugged in (the pipe made) only once the rules show: the game
#    finds it within two seconds, and its first button leaves the rules;
#  - the stick pushed right (axis 0) draws the selection cursor's corners
#    beside the first colour button and makes no move;
#  - pushed right again and the button make a move (the moves counter
#    changes); when the cursor stood on the current colour, once more;
#  - right Shift then ends the game with status 0 (no pad button ends it).
# Usage: tests/game/wm_game_pad_test.sh <build dir>
build=${1:-build}
. "$(dirname "$0")/../tools/xvfb_common.sh"
. "$(dirname "$0")/../tools/wm_common.sh"
wm_test_begin mkfifo
game_programs "$build"

# One joystick event into the pad: value (-32767..32767), type (1 button, 2 axis), number.
pad_event() {
  value=$1
  [ "$value" -lt 0 ] && value=$((value + 65536))
  printf "$(printf '\\000\\000\\000\\000\\%03o\\%03o\\%03o\\%03o' $((value & 255)) $((value >> 8)) "$2" "$3")" >&3
}
pad_button() { pad_event 1 1 "$1"; sleep 0.15; pad_event 0 1 "$1"; sleep 0.15; }
stick_right() { pad_event 32767 2 0; sleep 0.15; pad_event 0 2 0; sleep 0.15; }

# The pad named before the game starts, plugged in later.
SDL_JOYSTICK_DEVICE="$work/pad"
export SDL_JOYSTICK_DEVICE
wm_game_start
rules_shown

mkfifo "$work/pad"
exec 3<>"$work/pad"  # held open for writing, so SDL's open of the pipe does not wait
sleep 2              # the game looks for pads once a second
pad_button 0
sleep 1
settle
"$frames" check-rules "$wid" >/dev/null 2>&1 && fail "the pad plugged in did not leave the rules with its button"
echo "the pad plugged in while the game ran left the rules with its button"

stick_pushed() { stick_right; sleep 0.3; }
stick_and_button() { stick_right; pad_button 0; }
cursor_drawn "the stick pushed right" stick_pushed
cursor_moves "the stick and the pad's button" stick_and_button

xdotool key --delay 0 Shift_R
program_ends 50 "right Shift did not end the game"
echo "PASS"
