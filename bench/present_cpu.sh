#!/bin/sh
# CPU use of the game beside a bare SDL 1.2 loop (build/bare_sdl_loop: lock,
# one write of a 16-bit picture, flip, delay, 40 frames per second), both in
# windows of the same virtual X server at the same time, on a 16-bit and a
# 24-bit display, 1:1 (240 x 320) and doubled (480 x 640).
#   bench/present_cpu.sh [build dir] [seconds]     (default: build 20)
# Prints, per display depth and scale, each program's CPU as a percentage of
# one core over the same seconds (utime + stime from /proc/<pid>/stat), and
# the game's share of the bare loop's. The game sits on its rules screen.
set -u
build=${1:-build}
seconds=${2:-20}
game="$build/virusflood"
bare="$build/bare_sdl_loop"
for program in "$game" "$bare"; do
  [ -x "$program" ] || { echo "$program is not built (cmake --build $build --target virusflood bare_sdl_loop)"; exit 1; }
done
for tool in Xvfb xdotool xwininfo; do
  command -v "$tool" >/dev/null 2>&1 || { echo "$tool is not installed"; exit 1; }
done

. "$(dirname "$0")/../tests/tools/xvfb_common.sh"
work=$(mktemp -d)
game_pid=""
bare_pid=""
stop_programs() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  [ -n "$bare_pid" ] && kill "$bare_pid" 2>/dev/null
  game_pid=""
  bare_pid=""
}
cleanup() {
  stop_programs
  xvfb_stop
  rm -rf "$work"
}
trap cleanup EXIT

ticks_per_second=$(getconf CLK_TCK)
# cpu_ticks <pid>: utime + stime, fields 14 and 15 of /proc/<pid>/stat (the
# command name, field 2, is in parentheses and holds no spaces here).
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# wait_window <name>: $wid names the first window so named, within 10 s.
wait_window() {
  window_find "$1" 100
  [ -n "$wid" ] || { echo "no window named $1"; cat "$work/game.log" "$work/bare.log"; exit 1; }
}

printf '%-7s %-5s %10s %10s %8s\n' display scale game bare game/bare
for depth in 16 24; do
  XVFB_DEPTH=$depth
  export XVFB_DEPTH
  rm -f "$work/display"
  xvfb_start
  for scale in 1 2; do
    w=$((240 * scale))
    h=$((320 * scale))
    SDL_VIDEODRIVER=x11 "$game" >"$work/game.log" 2>&1 &
    game_pid=$!
    SDL_VIDEODRIVER=x11 "$bare" "$w" "$h" >"$work/bare.log" 2>&1 &
    bare_pid=$!
    wait_window '^virusflood$'
    game_window=$wid
    wait_window '^bare_sdl_loop$'
    sleep 1  # the game's first frame shrinks its window to 240 x 320
    # Dragged to the doubled size, the game snaps to 480 x 640 at its next frame.
    [ "$scale" = 2 ] && xdotool windowsize "$game_window" 480 640
    sleep 1
    size=$(xwininfo -id "$game_window" 2>/dev/null | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')
    [ "$size" = "${w}x$h" ] || echo "the game's window is $size, not ${w}x$h"
    game_start=$(cpu_ticks "$game_pid")
    bare_start=$(cpu_ticks "$bare_pid")
    sleep "$seconds"
    game_end=$(cpu_ticks "$game_pid")
    bare_end=$(cpu_ticks "$bare_pid")
    stop_programs
    awk -v d="$depth" -v s="${scale}x" -v g=$((game_end - game_start)) -v b=$((bare_end - bare_start)) \
      -v t="$ticks_per_second" -v n="$seconds" 'BEGIN {
        gp = 100 * g / t / n; bp = 100 * b / t / n
        printf "%-7s %-5s %9.2f%% %9.2f%% %8s\n", d "-bit", s, gp, bp, (b > 0 ? sprintf("%.2f", g / b) : "-")
      }'
    sleep 0.5
  done
  xvfb_stop
done
