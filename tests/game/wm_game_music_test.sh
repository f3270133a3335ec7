#!/bin/sh
# The game's music is heard: under a window manager (openbox in Xvfb), with
# SDL's disk audio driver writing the mix to a file in real time, as a person
# hears it (tests/tools/mix_check reads the file).
#  - The rules screen's tune plays for ten seconds without a gap: every
#    100 ms of the mix has a sample above a level no silence reaches.
#  - M silences everything, the music too; M again and the tune goes on.
#  - A click on the music switch (bottom left) stops the music: once it has
#    faded the mix is all zero; a second click starts it again.
# Usage: tests/game/wm_game_music_test.sh <build dir>
build=${1:-build}
check="$build/mix_check"
. "$(dirname "$0")/../tools/xvfb_common.sh"
. "$(dirname "$0")/../tools/wm_common.sh"
wm_test_begin
game_programs "$build" "$check"
mix="$work/mix.raw"
wm_game_start "$mix"

LEVEL=200  # about -44 dBFS: the tune at the game's music volume never falls below it in 100 ms (its quietest about 600)

mix_size() { stat -c %s "$mix" 2>/dev/null || echo 0; }

# The mix written over the next $1 seconds: heard in every 100 ms ($2 = steady) or all zero ($2 = silent).
listen() {
  from=$(mix_size)
  sleep "$1"
  to=$(mix_size)
  if [ "$2" = steady ]; then
    "$check" steady "$mix" "$from" "$to" "$LEVEL" >"$work/steady.txt" ||
      fail "$what: a gap from byte $from to $to: $(cat "$work/steady.txt")"
    echo "$what: heard without a gap ($(cat "$work/steady.txt"))"
  else
    "$check" silent "$mix" "$from" "$to" >"$work/silent.txt" || fail "$what: heard: $(cat "$work/silent.txt")"
    echo "$what: silent"
  fi
}

rules_shown
what="the rules screen's tune"
sleep 1  # its fade in
listen 10 steady

what="M"
xdotool key --delay 0 m
sleep 0.5
listen 2 silent
what="M again"
xdotool key --delay 0 m
sleep 0.3
listen 2 steady

what="a click on the music switch"
click 10 313
sleep 1  # its fade out
listen 2 silent
what="a second click on the music switch"
click 10 313
sleep 1
listen 3 steady

xdotool key --delay 0 Shift_R
program_ends 50 "right Shift did not end the game"
echo "PASS"
