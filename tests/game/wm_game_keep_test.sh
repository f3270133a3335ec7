#!/bin/sh
# The game remembers: under a window manager (openbox in Xvfb), played and
# ended as a person does, then started again.
#  - Two moves by number keys, then the game ended by the close button: the
#    next start goes straight to the play screen and shows the same board
#    (read from the screen, the pupils aside) and the same moves left.
#  - The same, two more moves each time, ended by right Shift, Escape, the
#    window's close box and SIGTERM.
#  - M, right Shift, a new start and a move: the disk sound driver's file is
#    all zero (while before it a move was heard).
# The sound goes to SDL's disk audio driver, a file for each start.
# Usage: tests/game/wm_game_keep_test.sh <build dir>
build=${1:-build}
check="$build/mix_check"
closer="$build/wm_delete_window"
. "$(dirname "$0")/../tools/xvfb_common.sh"
. "$(dirname "$0")/../tools/wm_common.sh"
wm_test_begin
game_programs "$build" "$check" "$closer"
runs=0

# Start the game again with a sound file of its own, $mix.
start() {
  runs=$((runs + 1))
  mix="$work/mix$runs.raw"
  wm_game_start "$mix"
}

# The moves left that before.ppm shows (the headless engine's start-up line comes first).
moves_read() {
  "$frames" counter "$work/before.ppm" >"$work/counter.txt" || fail "the moves counter cannot be read"
  tail -n 1 "$work/counter.txt"
}

# Two moves by number keys, the first key tried $1 (a key of the current
# colour makes no move, so the next is tried); each round starts elsewhere, so
# the region takes other colours.
two_moves() {
  made=0
  for key in $(seq "$1" 7) $(seq 1 7); do
    settle
    xdotool key --delay 0 "$key"
    counter_changes 16 && made=$((made + 1))
    [ $made = 2 ] && break
  done
  [ $made = 2 ] || fail "$what: two number keys did not make two moves"
  settle
  cp "$work/before.ppm" "$work/kept.ppm"
  left=$(moves_read)
}

# The game just started again shows the play screen with the board of kept.ppm and $left moves.
resumed() {
  sleep 1  # the board fades in
  for i in $(seq 1 20); do
    settle
    now=$(moves_read)
    [ "$now" = "$left" ] && break
    sleep 0.25
  done
  "$frames" check-rules-file "$work/before.ppm" >/dev/null 2>&1 && fail "$what: the rules screen came back"
  [ "$now" = "$left" ] || fail "$what: $left moves were left, the new start shows $now"
  "$frames" same-board "$work/kept.ppm" "$work/before.ppm" >"$work/board.txt" ||
    fail "$what: not the same board: $(cat "$work/board.txt")"
  echo "$what: the same board ($(cat "$work/board.txt")) and $now moves left"
}

start
rules_shown
click 120 200
sleep 1
what="the first start"
two_moves 1
mix_size=$(stat -c %s "$mix")
"$check" loud "$mix" 0 "$mix_size" >"$work/loud.txt" || fail "the moves were not heard: $(cat "$work/loud.txt")"

what="the close button"
cp "$work/kept.ppm" "$work/first.ppm"
click 232 8
program_ends 50 "the close button did not end the game"
start
resumed

first=3
for way in "right Shift" Escape "the close box" SIGTERM; do
  what=$way
  two_moves $first
  first=$((first + 1))
  case $way in
    "right Shift") xdotool key --delay 0 Shift_R ;;
    Escape) xdotool key --delay 0 Escape ;;
    "the close box") "$closer" "$wid" || fail "could not send the close request" ;;
    SIGTERM) kill -TERM "$pid" ;;
  esac
  if [ "$way" = SIGTERM ]; then
    wait "$pid"
    pid=""
  else
    program_ends 50 "$way did not end the game"
  fi
  start
  resumed
done
# The board the comparison found the same is not any board: it tells the first one from the last.
"$frames" same-board "$work/first.ppm" "$work/kept.ppm" >"$work/board.txt" && fail "ten moves later the board reads the same"
echo "ten moves later: $(cat "$work/board.txt")"

what="M"
settle
xdotool key --delay 0 m
sleep 0.5
xdotool key --delay 0 Shift_R
program_ends 50 "right Shift did not end the game"
start
what="a move after M and a new start"
sleep 1
settle
xdotool key --delay 0 1
counter_changes 16 || { xdotool key --delay 0 2; counter_changes 16; } || fail "$what: no move was made"
sleep 1
"$check" silent "$mix" 0 "$(stat -c %s "$mix")" >"$work/silent.txt" || fail "$what is heard: $(cat "$work/silent.txt")"
echo "$what: silent ($(stat -c %s "$mix") bytes of sound, all zero)"
xdotool key --delay 0 Shift_R
program_ends 50 "right Shift did not end the game"
echo "PASS"
