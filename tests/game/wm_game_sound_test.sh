#!/bin/sh
# The game is heard: under a window manager (openbox in Xvfb), with SDL's
# disk audio driver writing the mix to a file in real time, played as a
# person plays it (tests/tools/mix_check reads the file).
#  - While the rules type out the file holds the tick; the click that leaves
#    them, the tap.
#  - Three moves by clicking colour buttons: after each click the file's
#    newest part holds the tap, the flight and the wave's first note.
#  - M mutes (the speaker at the bottom right shows it): a move made then
#    leaves the newest part all zero; M again, and the next move is heard
#    again. A click on the speaker mutes too.
#  - No channel of the whole file stays at full scale (nothing clipped).
# The music is switched off first (a click on its switch at the bottom left):
# the wave's quiet first note is asked to stand out of the mix, and the tune
# under it would blur that (tests/game/wm_game_music_test.sh hears the music).
# Usage: tests/game/wm_game_sound_test.sh <build dir>
build=${1:-build}
check="$build/mix_check"
sounds="assets/sounds"
. "$(dirname "$0")/../tools/xvfb_common.sh"
. "$(dirname "$0")/../tools/wm_common.sh"
wm_test_begin
game_programs "$build" "$check"
mix="$work/mix.raw"
wm_game_start "$mix"

# Bytes of mix written so far (stdio holds back at most a few device buffers).
mix_size() { stat -c %s "$mix" 2>/dev/null || echo 0; }

# The part of the mix from byte $1 to now holds the given sounds and is heard.
heard() {
  from=$1
  shift
  to=$(mix_size)
  "$check" loud "$mix" "$from" "$to" >"$work/loud.txt" || fail "$what: silent from byte $from to $to: $(cat "$work/loud.txt")"
  "$check" holds "$mix" "$from" "$to" "$@" >"$work/holds.txt" ||
    fail "$what: not every sound is there: $(tr '\n' ' ' <"$work/holds.txt")"
  echo "$what: heard ($(tr '\n' ' ' <"$work/holds.txt"))"
}

# Click the colour buttons in turn until one makes a move (the current
# colour's makes none); $start is the mix's size just before that click.
move() {
  settle
  for b in 3 4 2 5 1 6 0; do
    start=$(mix_size)
    click $((21 + 33 * b)) $(( (b & 1) ? 296 : 276 ))
    if counter_changes 16; then
      sleep 1  # the wave's last notes
      return 0
    fi
  done
  fail "$what: no colour button made a move"
}

# Flip the sound switch by $1 ("key" for M, "click" for the speaker); the
# speaker's picture must change, to the crossed one for $2 = muted, back to
# the first one for $2 = on.
toggle() {
  settle
  "$frames" grab "$wid" "$work/speaker_before.ppm" || fail "no grab"
  [ -e "$work/speaker_on.ppm" ] || cp "$work/speaker_before.ppm" "$work/speaker_on.ppm"
  if [ "$1" = key ]; then xdotool key --delay 0 m; else click 230 310; fi
  sleep 0.5
  "$frames" grab "$wid" "$work/speaker_after.ppm" || fail "no grab"
  "$frames" differ "$work/speaker_before.ppm" "$work/speaker_after.ppm" 221 301 239 319 ||
    fail "$what: the speaker's picture did not change"
  if [ "$2" = on ] && "$frames" differ "$work/speaker_on.ppm" "$work/speaker_after.ppm" 221 301 239 319; then
    fail "$what: the speaker does not show the sound on again"
  fi
}

# A move whose part of the mix is all zero.
silent_move() {
  move
  "$check" silent "$mix" "$start" "$(mix_size)" >"$work/silent.txt" || fail "$what is heard: $(cat "$work/silent.txt")"
  echo "$what: silent"
}

rules_shown
click 10 313  # the music off
what="the rules typing out"
heard 0 "$sounds/tick.wav"

what="the click that leaves the rules"
start=$(mix_size)
click 120 200
sleep 1
heard "$start" "$sounds/tap.wav"

for n in 1 2 3; do
  what="move $n"
  move
  # The wave's first note rings under the flight's end and the next notes (closer together when
  # frames come late on a loaded machine): 0.35 is asked of it, where a mix without the notes
  # scores about 0.2.
  heard "$start" "$sounds/tap.wav" "$sounds/flight.wav" "$sounds/wave_00.wav@0.35"
done

what="M"
toggle key muted
what="a move after M"
silent_move

what="M again"
toggle key on
what="a move after M again"
move
heard "$start" "$sounds/tap.wav" "$sounds/flight.wav" "$sounds/wave_00.wav@0.35"

what="a click on the speaker"
toggle click muted
what="a move after the speaker's click"
silent_move

xdotool key --delay 0 Shift_R
program_ends 50 "right Shift did not end the game"
"$check" unclipped "$mix" >"$work/clip.txt" || fail "the mix clips: $(cat "$work/clip.txt")"
echo "the whole mix: $(cat "$work/clip.txt")"
echo "PASS"
