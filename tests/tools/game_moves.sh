# game_moves.sh: the steps the game's real-window tests share once the window
# shows the rules screen. Source it; it needs $frames (game_frames), $wid,
# $work, $pid, fail() and the caller's own click <x> <y> (ScreenBuffer
# coordinates, whatever the window's size); cursor_drawn also grab
# (xvfb_common.sh).
#   rules_shown            wait up to 15 s for the window to show the rules
#                          screen exactly as rendered headless, else fail
#   leave_rules_and_move   a click leaves the rules, a colour button makes a
#                          move (the moves counter changes)
#   cursor_drawn <what> <command>...
#                          the command (waiting for its frame itself) draws
#                          the selection cursor beside the first button and
#                          makes no move, else fails saying what did it
#   cursor_moves <what> <command>...
#                          from a settled counter, the command makes a move
#                          within 4 s, tried twice (the first may pick the
#                          current colour); $moved is the try, else fails

counter="204 233 227 249"  # the two digits of the moves counter
corner="40 251 47 258"     # the cursor's top right corner beside the first button, where no button reaches

# Wait until the counter stays the same between two grabs; leaves it in before.ppm.
settle() {
  for i in $(seq 1 40); do
    "$frames" grab "$wid" "$work/a.ppm" || fail "no grab"
    sleep 0.25
    "$frames" grab "$wid" "$work/before.ppm" || fail "no grab"
    "$frames" differ "$work/a.ppm" "$work/before.ppm" $counter || return 0
  done
  fail "the counter never settles"
}

# Wait up to $1 quarter seconds for the counter to change from before.ppm.
counter_changes() {
  for i in $(seq 1 "$1"); do
    sleep 0.25
    "$frames" grab "$wid" "$work/after.ppm" || fail "no grab"
    "$frames" differ "$work/before.ppm" "$work/after.ppm" $counter && return 0
  done
  return 1
}

rules_shown() {
  # The rules type out at two glyphs a frame (about four seconds).
  for i in $(seq 1 60); do
    "$frames" check-rules "$wid" >"$work/check.txt" 2>&1 && return 0
    sleep 0.25
  done
  fail "the rules screen does not match the headless frame: $(tail -n 1 "$work/check.txt")"
}

leave_rules_and_move() {
  # A click leaves the rules; the board fades in under the counter.
  click 120 200
  sleep 1
  kill -0 "$pid" 2>/dev/null || fail "the program ended after passing the rules"
  settle
  "$frames" check-rules "$wid" >/dev/null 2>&1 && fail "the click did not leave the rules screen"
  # A colour button makes a move and the counter changes; if the first button
  # was the current colour (no move), the second one is not.
  click 120 296
  if ! counter_changes 16; then
    click 153 276
    counter_changes 40 || fail "no move was made"
  fi
}

cursor_drawn() {
  what=$1
  shift
  grab hidden
  "$@"
  grab shown
  "$frames" differ "$work/hidden.ppm" "$work/shown.ppm" $corner || fail "$what drew no cursor"
  "$frames" differ "$work/hidden.ppm" "$work/shown.ppm" $counter && fail "$what made a move"
  echo "$what drew the cursor"
}

cursor_moves() {
  what=$1
  shift
  moved=""
  # Its own loop variable: settle and counter_changes count with $i.
  for try in 1 2; do
    settle
    "$@"
    if counter_changes 16; then moved=$try; break; fi
  done
  [ -n "$moved" ] || fail "$what made no move"
  echo "$what made a move (try $moved)"
}
