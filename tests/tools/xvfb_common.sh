# xvfb_common.sh: a virtual X server for the whole-program tests and the
# pacing benchmark. Source it, then call xvfb_start once $work names a
# temporary directory; call xvfb_stop from the script's exit trap.
#   xvfb_start [message prefix]  start Xvfb on a display it picks itself,
#                                export DISPLAY; on failure print the prefix,
#                                "Xvfb did not start" and its log, and exit 1
#   xvfb_stop                    end the server, if one was started

xvfb_pid=""

xvfb_start() {
  # The server picks a free display itself and reports its number on fd 3.
  Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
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
