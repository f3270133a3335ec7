#!/bin/sh
# Real-window test: the game in a virtual X server without a window manager.
#   tests/platform/window_test.sh <build dir>
# The client area is 240 x 320 after the first frame; resizing snaps it to
# 480 x 640 (width 360 or more) or 240 x 320 (359 or less) and keeps its
# top-left corner; the caption is the executable's name; Escape and the close
# box's request (a WM_DELETE_WINDOW client message) end it with status 0.
# Keys go through XTEST with the pointer inside the window: SDL ignores the
# synthetic events of `xdotool key --window`.
set -u
build=${1:-build}
game="$build/virusflood"
closer="$build/wm_delete_window"
failures=0

for tool in Xvfb xdotool xwininfo; do
  command -v "$tool" >/dev/null 2>&1 || { echo "FAIL: $tool is not installed"; exit 1; }
done
for program in "$game" "$closer"; do
  [ -x "$program" ] || { echo "FAIL: $program is not built"; exit 1; }
done

. "$(dirname "$0")/../tools/xvfb_common.sh"
work=$(mktemp -d)
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  xvfb_stop
  rm -rf "$work"
}
trap cleanup EXIT

xvfb_start "FAIL: "
# Leaks inside the system's X and SDL libraries are not this test's concern.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
export ASAN_OPTIONS

check() {  # check <description> <expected> <actual>
  if [ "$2" = "$3" ]; then
    echo "ok: $1"
  else
    echo "FAIL: $1: expected $2, got $3"
    failures=$((failures + 1))
  fi
}

client_size() {
  xwininfo -id "$1" 2>/dev/null | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'
}
corner() {
  xwininfo -id "$1" 2>/dev/null | awk '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 } END { print x "," y }'
}

# wait_size <window> <WxH>: the client size once it is reached, or the last seen after 5 s.
wait_size() {
  tries=0
  size=$(client_size "$1")
  while [ "$size" != "$2" ] && [ $tries -lt 100 ]; do
    sleep 0.05
    tries=$((tries + 1))
    size=$(client_size "$1")
  done
  echo "$size"
}

# start_game: runs the game, sets game_pid and window.
start_game() {
  "$game" >"$work/game.log" 2>&1 &
  game_pid=$!
  window=""
  tries=0
  while [ -z "$window" ] && [ $tries -lt 200 ]; do
    window=$(xdotool search --name '^virusflood$' 2>/dev/null | head -n 1)
    [ -z "$window" ] && sleep 0.05
    tries=$((tries + 1))
  done
  [ -n "$window" ] || { echo "FAIL: no game window"; cat "$work/game.log"; exit 1; }
}

# wait_game: sets status to the game's exit status once it has ended, or to
# "running" after 5 s. Runs in this shell (not in $(...)), which alone can
# reap the game: an ended but unreaped game would still answer kill -0.
wait_game() {
  tries=0
  while [ $tries -lt 100 ]; do
    [ "$(ps -o stat= -p "$game_pid" 2>/dev/null | cut -c1)" = Z ] && break
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.05
    tries=$((tries + 1))
  done
  if [ $tries -ge 100 ]; then
    status=running
  else
    wait "$game_pid"
    status=$?
  fi
}

# --- First run: sizes, caption, Escape -------------------------------------
start_game
check "client area after the first frame" 240x320 "$(wait_size "$window" 240x320)"
check "caption" virusflood "$(xdotool getwindowname "$window")"
check "start-up line" "Loading..." "$(head -n 1 "$work/game.log")"
xdotool windowmove "$window" 100 50
sleep 0.2
# Each size is new to the window; some snap back to the size it already had.
for step in "300 400 240x320" "360 480 480x640" "500 500 480x640" "359 480 240x320" "1000 100 480x640" \
            "300 900 240x320" "361 200 480x640"; do
  set -- $step
  xdotool windowsize "$window" "$1" "$2"
  check "resize to width $1" "$3" "$(wait_size "$window" "$3")"
  check "top-left corner after resizing to width $1" "100,50" "$(corner "$window")"
done
xdotool mousemove 140 90
sleep 0.1
xdotool key Escape
wait_game
check "status after Escape" 0 "$status"
game_pid=""

# --- Second run: the close box's request ----------------------------------
start_game
wait_size "$window" 240x320 >/dev/null
"$closer" "$window"
wait_game
check "status after the close request" 0 "$status"
game_pid=""

if [ $failures -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "window test passed"
