#!/bin/sh
# Without a window system the game and the tour stop at once instead of
# falling back to drawing in the terminal: with no DISPLAY (and no video
# driver chosen with SDL_VIDEODRIVER), and with a DISPLAY no server answers,
# each exits with status 1 within a second, and the one line it writes is on
# standard error and names the variable or the display; nothing else reaches
# the terminal (run under script(1), which is the terminal). A driver the
# user chose is taken: with SDL_VIDEODRIVER=dummy the game starts.
# Usage: tests/platform/no_display_test.sh <build dir>
build=${1:-build}
. "$(dirname "$0")/../tools/xvfb_common.sh"
need_programs "$build/virusflood" "$build/enginetour"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A display number with no server behind it.
unused=900
while [ -e "/tmp/.X11-unix/X$unused" ]; do unused=$((unused + 1)); done

# expect_stop <program> <text the line names> <env assignments...>
expect_stop() {
  program=$1 named=$2; shift 2
  start=$(date +%s%N)
  env -u DISPLAY -u SDL_VIDEODRIVER "$@" "$program" >"$work/out.txt" 2>"$work/err.txt"
  status=$?
  ms=$(( ($(date +%s%N) - start) / 1000000 ))
  what="$(basename "$program") with ${*:-no DISPLAY}"
  [ $status = 1 ] || fail "$what: status $status, not 1"
  [ $ms -lt 1000 ] || fail "$what: took $ms ms"
  [ -s "$work/out.txt" ] && fail "$what: wrote to standard output: $(head -c 200 "$work/out.txt")"
  [ "$(wc -l <"$work/err.txt")" = 1 ] || fail "$what: not one line on standard error: $(head -c 400 "$work/err.txt")"
  grep -q "$named" "$work/err.txt" || fail "$what: the line does not name $named: $(cat "$work/err.txt")"
  # The same run with a terminal: nothing but that line reaches it.
  if command -v script >/dev/null 2>&1; then
    env -u DISPLAY -u SDL_VIDEODRIVER "$@" script -qec "$program" /dev/null >"$work/tty.txt" 2>&1
    tr -d '\r' <"$work/tty.txt" >"$work/tty_lines.txt"
    cmp -s "$work/tty_lines.txt" "$work/err.txt" ||
      fail "$what: the terminal got more than the line: $(head -c 400 "$work/tty_lines.txt" | od -c | head -n 5)"
  fi
  echo "$what: status 1 after $ms ms: $(cat "$work/err.txt")"
}

for program in "$build/virusflood" "$build/enginetour"; do
  expect_stop "$program" DISPLAY
  expect_stop "$program" ":$unused" DISPLAY=":$unused"
done

# A driver chosen by the user: the game starts on it and keeps running.
XDG_DATA_HOME="$work" SDL_VIDEODRIVER=dummy "$build/virusflood" >"$work/out.txt" 2>&1 &
pid=$!
sleep 0.5
kill -0 $pid 2>/dev/null || fail "with SDL_VIDEODRIVER=dummy the game did not start: $(cat "$work/out.txt")"
kill $pid
wait $pid 2>/dev/null
grep -q "Loading..." "$work/out.txt" || fail "with SDL_VIDEODRIVER=dummy no start-up line"
echo "PASS"
