# wm_common.sh: a real window manager (openbox) on the test's X server, and
# resizing a window as a person does, by dragging its frame's corner grip
# with the pointer. Source it after xvfb_common.sh; it needs $work, $wid and
# fail().
#   wm_test_begin [tool]...
#                        window_test_begin, needing xwininfo, xprop, openbox
#                        and the tools named too
#   wm_program_start <program> <window name>
#                        start openbox (wm_start), then the program
#                        (window_program_start), and fail unless its window
#                        starts at 240 x 320 within 5 s
#   wm_game_start [mix file]
#                        wm_program_start of the game ($game, game_programs);
#                        with a file, SDL's disk sound driver writes what is
#                        heard there, a buffer every 23 ms
#   shows_scaled <shot> x0 y0 x1 y1  (needs $frames)
#                        wait up to 5 s for a grab ($work/full.ppm) to show
#                        grab $work/<shot>.ppm's rectangle at the largest whole
#                        scale, centred on black ($work/scaled.txt says how);
#                        sets $s, $left and $top to where the picture lies
#   wm_start             start openbox and wait until it manages the screen;
#                        it is ended with the server
#   wm_frame             sets $frame to the frame window openbox put $wid in
#   client_size          prints the client area of $wid as WxH
#   drag_border_to <w> <h>
#                        press on the bottom-right resize grip of the frame,
#                        move the pointer in ten steps until the client
#                        area would be w x h, and release there
#   wait_client_size <WxH> [tries]
#                        wait up to tries x 0.1 s (default 20) for the client
#                        area; false when it was not reached

wm_test_begin() {
  window_test_begin xwininfo xprop openbox "$@"
}

wm_program_start() {
  wm_start
  window_program_start "$1" "$2"
  wait_client_size 240x320 50 || fail "the window did not start at 240x320 (it is $(client_size))"
}

wm_game_start() {
  if [ -n "${1:-}" ]; then
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$1" SDL_DISKAUDIODELAY=23
    export SDL_AUDIODRIVER SDL_DISKAUDIOFILE SDL_DISKAUDIODELAY
  fi
  wm_program_start "$game" '^virusflood$'
}

shows_scaled() {
  shot=$1
  shift
  retry 20 scaled_as "$shot" "$@" || return 1
  # "scale S at (X, Y)"
  set -- $(tr -d '(),' <"$work/scaled.txt")
  s=$2 left=$4 top=$5
}
scaled_as() {
  shot=$1
  shift
  grab full
  "$frames" scaled "$work/$shot.ppm" "$work/full.ppm" "$@" >"$work/scaled.txt"
}

wm_start() {
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  for i in $(seq 1 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.1
  done
  fail "openbox did not start: $(cat "$work/openbox.log")"
}

wm_frame() {
  frame=$wid
  for i in $(seq 1 10); do
    parent=$(xwininfo -id "$frame" -tree | sed -n 's/.*Parent window id: \(0x[0-9a-f]*\).*/\1/p')
    root=$(xwininfo -id "$frame" -tree | sed -n 's/.*Root window id: \(0x[0-9a-f]*\).*/\1/p')
    [ -z "$parent" ] || [ "$parent" = "$root" ] && return 0
    frame=$parent
  done
}

client_size() {
  xwininfo -id "$wid" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'
}

# Absolute X, Y, width and height of a window, one per line.
geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 }
    /Width:/ { w = $2 } /Height:/ { h = $2 } END { print x, y, w, h }'
}

drag_border_to() {
  wm_frame
  set -- "$1" "$2" $(geometry "$frame") $(client_size | tr x ' ')
  # The grip is the bottom-right end of the handle under the window, a few
  # pixels high and wide.
  gx=$(($3 + $5 - 8)) gy=$(($4 + $6 - 2))
  dx=$(($1 - $7)) dy=$(($2 - $8))
  xdotool mousemove "$gx" "$gy"
  sleep 0.1
  xdotool mousedown 1
  sleep 0.1
  for step in 1 2 3 4 5 6 7 8 9 10; do
    xdotool mousemove $((gx + dx * step / 10)) $((gy + dy * step / 10))
    sleep 0.05
  done
  sleep 0.2
  xdotool mouseup 1
}

# Border drags of the game's rules screen, each from the size the previous one
# left: each step "W H SIZE" drags the border to a client area of about W x H
# and expects SIZE, with the whole rules screen shown in it ($frames checks).
drags_snap_rules() {
  for step in "$@"; do
    set -- $step
    drag_border_to "$1" "$2"
    sleep 1
    [ "$(client_size)" = "$3" ] || fail "dragged to $1 x $2: the client area is $(client_size), not $3"
    "$frames" check-rules "$wid" >"$work/check.txt" 2>&1 ||
      fail "dragged to $1 x $2: the picture is not the whole rules screen: $(tail -n 1 "$work/check.txt")"
    echo "dragged to $1 x $2: $3, whole"
  done
}

wait_client_size() {
  for i in $(seq 1 "${2:-20}"); do
    [ "$(client_size)" = "$1" ] && return 0
    sleep 0.1
  done
  return 1
}
