# wm_maximise.sh: the window manager's maximise, asked as its maximise button
# asks it, through the window manager's own state request (wmctrl), and the
# game played in the maximised window. Source it after wm_common.sh and
# game_moves.sh; it needs $frames, $wid, $work and fail() (shows_scaled is
# wm_common.sh's).
#   maximise <states> / unmaximise <states>
#                        add or remove wmctrl's states (maximized_vert,
#                        maximized_horz, comma-separated)
#   wait_maximised       wait up to 5 s for the client area to grow past 640 in
#                        height; false when it did not
#   view_click <x> <y>   click at a ScreenBuffer position of that picture
#   screen_settle, screen_moved
#                        settle and counter_changes 16 (game_moves.sh) on the
#                        picture of the maximised window
#   maximised_move_and_restore <size>
#                        the game in play: maximised both ways, the picture
#                        scaled and centred, a click on a scaled colour button
#                        makes a move; restored, the window is back at <size>
#                        (WxH) showing what the maximised window showed

maximise() { wmctrl -i -r "$wid" -b "add,$1" || fail "wmctrl -b add,$1 failed"; }
unmaximise() { wmctrl -i -r "$wid" -b "remove,$1" || fail "wmctrl -b remove,$1 failed"; }

wait_maximised() {
  for i in $(seq 1 50); do
    set -- $(client_size | tr x ' ')
    [ "$2" -gt 640 ] && return 0
    sleep 0.1
  done
  return 1
}

# Move first, then click: SDL on Windows reads the pointer once per pump, after the buttons.
view_click() {
  xdotool mousemove --window "$wid" $((left + $1 * s + s / 2)) $((top + $2 * s + s / 2))
  sleep 0.1
  xdotool click 1
}

# The screen the maximised window shows, one pixel of each block, as $work/$1.ppm.
screen_grab() {
  grab full
  "$frames" unscale "$work/full.ppm" "$work/$1.ppm" || fail "no screen in the grab"
}

screen_settle() {
  for i in $(seq 1 40); do
    screen_grab a
    sleep 0.25
    screen_grab before
    "$frames" differ "$work/a.ppm" "$work/before.ppm" $counter || return 0
  done
  fail "the counter never settles"
}

screen_moved() {
  for i in $(seq 1 16); do
    sleep 0.25
    screen_grab after
    "$frames" differ "$work/before.ppm" "$work/after.ppm" $counter && return 0
  done
  return 1
}

maximised_move_and_restore() {
  settle
  cp "$work/before.ppm" "$work/window.ppm"
  maximise maximized_vert,maximized_horz
  wait_maximised || fail "from $1: the window was not maximised (it is $(client_size))"
  shows_scaled window $counter || fail "maximised from $1: $(cat "$work/scaled.txt")"
  echo "maximised from $1: $(client_size), $(cat "$work/scaled.txt")"
  screen_settle
  # A colour button makes a move; if the first was the current colour, the second does.
  view_click 120 296
  screen_moved || { view_click 153 276; screen_moved; } || fail "maximised from $1: a colour button made no move"
  echo "maximised from $1: a click on a colour button made a move"
  screen_settle
  grab maximised
  unmaximise maximized_vert,maximized_horz
  wait_client_size "$1" 50 || fail "restored: the window is $(client_size), not back at $1"
  sleep 0.5
  grab restored
  "$frames" scaled "$work/restored.ppm" "$work/maximised.ppm" $counter >"$work/scaled.txt" ||
    fail "restored to $1: not the picture the maximised window showed: $(cat "$work/scaled.txt")"
  echo "restored: $1"
}
