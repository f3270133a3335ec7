#!/bin/sh
# Without a sound device the programs run silent and say nothing about it. A
# machine with no sound device is made whatever this one has: the sound
# server named is not there (PulseAudio's or PipeWire's client library finds
# no server), the sound library's configuration is missing and the old sound
# device's path leads nowhere. Under script(1), which is the terminal:
#  - audio_open (timed by the audio_probe helper) says silent, quickly (a
#    probe that stalled on a missing server would take seconds), and nothing
#    else reaches the terminal; so with SDL's dummy driver, which opens, and
#    with this machine's own devices and no sound server;
#  - the game and the tour, under Xvfb, keep running and print only what they
#    print with the dummy driver;
#  - a window with a sound looping keeps its frame pacing (the frame-rate
#    overlay, read by fps_overlay) with no device and on the dummy driver,
#    whose thread mixes every buffer.
# Usage: tests/audio/no_audio_test.sh <build dir>
build=${1:-build}
probe="$build/audio_probe"
overlay="$build/fps_overlay"
frames="$build/game_frames"
. "$(dirname "$0")/../tools/xvfb_common.sh"
window_test_begin script timeout
need_programs "$probe" "$overlay" "$frames" "$build/virusflood" "$build/enginetour"
no_device="-u SDL_AUDIODRIVER PULSE_SERVER=unix:$work/no-server ALSA_CONFIG_PATH=$work/no-alsa.conf AUDIODEV=$work/no-dsp"

# on_terminal <file> <command...>: what the command writes to a terminal, line
# ends as written to a file; its exit status in $status.
on_terminal() {
  out=$1; shift
  script -qec "$*" /dev/null </dev/null >"$out.raw"
  status=$?
  tr -d '\r' <"$out.raw" >"$out"
}

# audio_open, timed: the one line, the outcome expected, within 500 ms.
for setting in "no device|$no_device|silent" "dummy driver|SDL_AUDIODRIVER=dummy|opened" \
               "this machine, no sound server|-u SDL_AUDIODRIVER PULSE_SERVER=unix:$work/no-server|either"; do
  what=${setting%%|*} rest=${setting#*|}
  vars=${rest%|*} expected=${rest##*|}
  on_terminal "$work/probe.txt" env $vars "$probe" time
  line=$(cat "$work/probe.txt")
  [ "$(wc -l <"$work/probe.txt")" = 1 ] || fail "$what: the terminal got more than one line: $(head -c 600 "$work/probe.txt")"
  case $expected:$line in
    silent:"audio_open: silent after "*" ms" | opened:"audio_open: opened after "*" ms") ;;
    either:"audio_open: silent after "*" ms" | either:"audio_open: opened after "*" ms") ;;
    *) fail "$what: $line (expected $expected)" ;;
  esac
  ms=$(echo "$line" | sed 's/.* after \([0-9]*\).*/\1/')
  [ "$ms" -lt 500 ] || fail "$what: audio_open took $ms ms"
  echo "$what: $line"
done

# The programs with no device print what they print on the dummy driver, and keep running.
for program in virusflood enginetour; do
  on_terminal "$work/dummy.txt" env SDL_AUDIODRIVER=dummy timeout 3 "$build/$program"
  on_terminal "$work/none.txt" env $no_device timeout 3 "$build/$program"
  [ -s "$work/dummy.txt" ] || fail "$program printed nothing at all on the dummy driver"
  [ $status = 124 ] || fail "$program with no device ended with status $status: $(cat "$work/none.txt")"
  cmp -s "$work/dummy.txt" "$work/none.txt" ||
    fail "$program with no device printed: $(head -c 600 "$work/none.txt") (on the dummy driver: $(cat "$work/dummy.txt"))"
  echo "$program with no device: only \"$(head -n 1 "$work/none.txt")\" on the terminal, as on the dummy driver"
done

# Pacing with a sound looping: the overlay's rate, once its average covers frames after the start.
for setting in "no device|$no_device" "dummy driver|SDL_AUDIODRIVER=dummy"; do
  what=${setting%%|*} vars=${setting#*|}
  on_terminal "$work/window.txt" env $vars timeout 8 "$probe" window &
  runner=$!
  window_find audio_probe 100
  [ -n "$wid" ] || fail "$what: no audio_probe window: $(cat "$work/window.txt")"
  sleep 3
  frame_rate_shown "$overlay" pacing
  wait "$runner"  # the window ends itself
  rate=$(echo "$shown" | tr -d ' ')
  [ "$rate" -ge 36 ] && [ "$rate" -le 44 ] || fail "$what: $rate frames a second with a sound looping"
  grep -v '^Loading\.\.\.$' "$work/window.txt" | grep -q . && fail "$what: the window printed: $(cat "$work/window.txt")"
  echo "$what: $rate frames a second with a sound looping"
done
echo "PASS"
