# xvfb_common.sh: a virtual X server for the whole-program tests and the
# pacing benchmark. Source it, then call xvfb_start once $work names a
# temporary directory; call xvfb_stop from the script's exit trap.
#   xvfb_start [message prefix]  start Xvfb on a display it picks itself
#                                (XVFB_DEPTH bits a pixel, default 24),
#                                export DISPLAY and, unless the script chose
#                                one under $work, XDG_DATA_HOME=$work/data;
#                                on failure print the prefix,
#                                "Xvfb did not start" and its log, and exit 1
#   xvfb_stop                    end the server, if one was started

xvfb_pid=""

xvfb_start() {
  # The programs keep their saves (and the game its window size) in the
  # test's own folder, never in the user's: no test meets another's leftovers.
  case "${XDG_DATA_HOME:-}" in
    "$work"/*) ;;
    *) XDG_DATA_HOME="$work/data"; export XDG_DATA_HOME ;;
  esac
  # The server picks a free display itself and reports its number on fd 3.
  Xvfb -displayfd 3 -noreset -screen 0 1024x768x${XVFB_DEPTH:-24} -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  xvfb_tries=0
  while [ ! -s "$work/display" ]; do
    xvfb_tries=$((xvfb_tries + 1))
    [ $xvfb_tries -gt 200 ] && { echo "${1:-}Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
    sleep 0.05
  done
  DISPLAY=":$(cat "$work/display")"
  export DISPLAY
}

xvfb_stop() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  xvfb_pid=""
}

# The common start of a test that runs one program in a real window:
#   window_test_begin [tool]...     skip the test (status 77) unless Xvfb,
#                                   xdotool and the tools named are on the
#                                   PATH; then a scratch folder $work, an exit
#                                   trap that ends the program and the server,
#                                   and the server itself; XDG_DATA_HOME is
#                                   $work/data, so the programs keep their
#                                   saves there
#   window_program_start <program> <window name>
#                                   start the program on the server (X
#                                   library leaks suppressed in sanitizer
#                                   builds, SDL's dummy sound driver unless
#                                   SDL_AUDIODRIVER names one, output in
#                                   $work/out.txt); sets $pid
#                                   and $wid, or fails after 20 s without a window,
#                                   saying whether the program still runs and
#                                   what it printed
#   window_find <name> [tries]      wait up to tries x 0.1 s (default 100) for a
#                                   window whose name matches; sets $wid, or
#                                   leaves it empty
#   program_ends <tries> <message>  wait up to tries x 0.1 s for $pid to end,
#                                   failing with the message otherwise; then
#                                   fails unless its status is 0; clears $pid
#   need_tools <tool>...            skip the test (status 77) unless every
#                                   tool is on the PATH
#   need_programs <program>...      fail unless every program is built
#   game_programs <build dir> [program]...
#                                   $game (virusflood) and $frames
#                                   (game_frames) in the build folder; fails
#                                   unless they and the programs named are
#                                   built; then the calls of game_moves.sh
#   tour_programs <build dir> [program]...
#                                   $tour (enginetour) and $frames in the
#                                   build folder; fails unless they and the
#                                   programs named are built; $title, the
#                                   tour's page title right of the frame-rate
#                                   digits (x0 y0 x1 y1)
#   frame_rate_shown <overlay> <name>
#                                   wait up to 10 s for the frame-rate overlay
#                                   reader to find digits in a grab by $frames
#                                   (game_frames), kept as
#                                   $work/<name>.ppm; sets $shown, else fails
#   grab <name>                     a grab of $wid by $frames (game_frames) as
#                                   $work/<name>.ppm; fails without one
#   retry <tries> <command>...      run the command up to tries times, 0.25 s
#                                   apart, until it succeeds; false if it never does
#   click <x> <y>                   click at a ScreenBuffer position, whichever
#                                   of the two sizes the window has ($scale is
#                                   1 or 2 afterwards, see window_scale)
pid=""
fail() { echo "FAIL: $*"; exit 1; }

need_tools() {
  for tool in "$@"; do
    command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is missing"; exit 77; }
  done
}

need_programs() {
  for program in "$@"; do
    [ -x "$program" ] || fail "build $program first"
  done
}

game_programs() {
  game="$1/virusflood"
  frames="$1/game_frames"
  shift
  need_programs "$game" "$frames" "$@"
  . "$(dirname "$0")/../tools/game_moves.sh"
}

tour_programs() {
  tour="$1/enginetour"
  frames="$1/game_frames"
  shift
  need_programs "$tour" "$frames" "$@"
  title="40 4 239 20"
}

frame_rate_shown() {
  shown=""
  for i in $(seq 1 40); do
    if "$frames" grab "$wid" "$work/$2.ppm" && "$1" read "$work/$2.ppm" >"$work/read.txt" 2>&1; then
      shown=$(cat "$work/read.txt")
      return 0
    fi
    sleep 0.25
  done
  fail "no frame rate in the top-left cells; last read: '$(cat "$work/read.txt")'"
}

# $scale: 2 while the window shows the doubled screen, else 1.
window_scale() {
  width=$(xwininfo -id "$wid" | sed -n 's/.*Width: *//p')
  scale=1; [ "${width:-240}" -ge 480 ] && scale=2
}

click() {
  window_scale
  xdotool mousemove --window "$wid" $(($1 * scale)) $(($2 * scale)) click 1
}

window_test_begin() {
  need_tools Xvfb xdotool "$@"
  work=$(mktemp -d)
  trap 'window_test_end' EXIT
  XDG_DATA_HOME="$work/data"
  export XDG_DATA_HOME
  xvfb_start "FAIL: "
}

grab() { "$frames" grab "$wid" "$work/$1.ppm" || fail "no grab"; }

retry() {
  retry_tries=$1; shift
  for i in $(seq 1 "$retry_tries"); do
    "$@" && return 0
    [ "$i" = "$retry_tries" ] || sleep 0.25
  done
  return 1
}

window_test_end() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  xvfb_stop
  rm -rf "$work"
}

window_program_start() {
  # In a sanitizer build, leaks inside the X library itself (its own strdup'ed
  # strings kept until exit) are not the program's.
  printf 'leak:libX11.so\n' >"$work/lsan.supp"
  # A program under test is never heard unless the test chose a sound driver itself.
  SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
  export SDL_AUDIODRIVER
  LSAN_OPTIONS="suppressions=$work/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}" SDL_VIDEODRIVER=x11 "$1" >"$work/out.txt" 2>&1 &
  pid=$!
  window_find "$2" 200
  if [ -z "$wid" ]; then
    state="still running"
    kill -0 "$pid" 2>/dev/null || { wait "$pid"; state="ended with status $?"; }
    fail "no window named $2 within 20 s (the program $state; it printed: $(head -c 2000 "$work/out.txt"))"
  fi
}

window_find() {
  wid=""
  for i in $(seq 1 "${2:-100}"); do
    wid=$(xdotool search --name "$1" 2>/dev/null | head -n 1)
    [ -n "$wid" ] && break
    sleep 0.1
  done
}

program_ends() {
  for i in $(seq 1 "$1"); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "$2"
  wait "$pid"
  status=$?
  pid=""
  [ "$status" = 0 ] || fail "exit status $status: $(cat "$work/out.txt")"
}
