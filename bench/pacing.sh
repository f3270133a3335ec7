#!/bin/sh
# Frame pacing in a real window: 200 frame intervals of an empty scene under
# a virtual X server, measured in SDL ticks (the frame loop's own clock).
#   bench/pacing.sh [build dir]       (default: build)
# Prints the median, smallest and 95th-percentile interval and the process's
# CPU use, each against its target (median 25 ms, none below 25 ms, 95th
# percentile at most 27 ms, under 10% of one core); exits non-zero if one is
# missed.
set -u
build=${1:-build}
program="$build/frame_pacing"
[ -x "$program" ] || { echo "$program is not built (cmake --build $build --target frame_pacing)"; exit 1; }
command -v Xvfb >/dev/null 2>&1 || { echo "Xvfb is not installed"; exit 1; }

. "$(dirname "$0")/../tests/tools/xvfb_common.sh"
work=$(mktemp -d)
cleanup() {
  xvfb_stop
  rm -rf "$work"
}
trap cleanup EXIT

xvfb_start
"$program" 201 >"$work/frames.log" || { echo "frame_pacing failed"; cat "$work/frames.log"; exit 1; }

# Intervals between consecutive frames after the first (which waits 32 ms).
awk '$1 == "frame" && $2 > 1 { print $3 - previous } $1 == "frame" { previous = $3 }' "$work/frames.log" |
  sort -n >"$work/intervals"
count=$(wc -l <"$work/intervals")
median=$(awk -v n="$count" 'NR == int((n + 1) / 2) { print }' "$work/intervals")
smallest=$(head -n 1 "$work/intervals")
largest=$(tail -n 1 "$work/intervals")
p95=$(awk -v n="$count" 'BEGIN { k = int(n * 0.95 + 0.999999) } NR == k { print }' "$work/intervals")
cpu=$(awk '$1 == "cpu" { printf "%.1f", 100 * $2 / $4 }' "$work/frames.log")

status=0
verdict() {  # verdict <condition holds: 1 or empty>
  if [ "$1" = 1 ]; then echo "ok"; else echo "MISSED"; fi
}
median_ok=$([ "$median" = 25 ] && echo 1)
smallest_ok=$([ "$smallest" -ge 25 ] && echo 1)
p95_ok=$([ "$p95" -le 27 ] && echo 1)
cpu_ok=$(awk -v c="$cpu" 'BEGIN { if (c < 10) print 1 }')
for ok in "$median_ok" "$smallest_ok" "$p95_ok" "$cpu_ok"; do [ "$ok" = 1 ] || status=1; done
echo "frames: $count intervals between shown frames (SDL ticks, ms)"
echo "median interval: $median ms (target 25) $(verdict "$median_ok")"
echo "smallest interval: $smallest ms (target >= 25) $(verdict "$smallest_ok")"
echo "95th percentile: $p95 ms (target <= 27) $(verdict "$p95_ok")"
echo "largest interval: $largest ms"
echo "CPU: $cpu% of one core (target < 10) $(verdict "$cpu_ok")"
exit $status
