#!/bin/sh
# The whole keyboard in a real window (under Xvfb and openbox, keys sent by
# xdotool to the focused window as a keyboard sends them): letters typed with and without Shift arrive as the
# characters they type, a letter beyond ASCII as its UTF-8, Space as a space,
# and the keys without a slot (Space, a letter, F1, F5) as presses by their codes.
# Usage: tests/platform/keyboard_window_test.sh <build dir>
build=${1:-build}
helper="$build/typed_echo"
. "$(dirname "$0")/../tools/xvfb_common.sh"
. "$(dirname "$0")/../tools/wm_common.sh"
wm_test_begin
need_programs "$helper"
wm_program_start "$helper" typed_echo
xdotool windowactivate --sync "$wid" 2>/dev/null || xdotool windowfocus --sync "$wid"
sleep 0.3
xdotool type --delay 60 'Hi Zoe'
xdotool key --delay 60 eacute F1 F5
typed_all() {
  typed=$(sed -n 's/^typed //p' "$work/out.txt" | tr -d '\n')
  [ "$typed" = "Hi Zoeé" ]
}
retry 20 typed_all || fail "typed '$typed', not 'Hi Zoeé' (the program printed: $(head -c 1000 "$work/out.txt"))"
# Space 32, Z 90, F1 310, F5 314 (platform/event.h).
for code in 32 90 310 314; do
  grep -qx "pressed $code" "$work/out.txt" || fail "no press of key $code (the program printed: $(head -c 1000 "$work/out.txt"))"
done
echo "typed: $typed; Space, Z, F1 and F5 pressed by their codes"
echo "PASS"
