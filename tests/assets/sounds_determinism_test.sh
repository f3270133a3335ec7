#!/bin/sh
# The sound generator is deterministic and its output is what is committed:
# build tools/soundgen on its own, run it twice into scratch folders, and
# compare both runs with each other and with assets/sounds/; every committed
# sound must be one the generator writes.
# Usage: tests/assets/sounds_determinism_test.sh <build dir>   (run from the repository root)
set -e
build="${1:?usage: $0 <build dir>}"
root=$(pwd)
work="$build/soundgen_check"
mkdir -p "$work"
cmake -S "$root/tools/soundgen" -B "$work/build" -DCMAKE_BUILD_TYPE=Release >"$work/cmake.log" 2>&1 || { cat "$work/cmake.log"; exit 1; }
cmake --build "$work/build" -j 2 >"$work/build.log" 2>&1 || { cat "$work/build.log"; exit 1; }
for run in 1 2; do
  rm -rf "$work/run$run"
  mkdir -p "$work/run$run"
  "$work/build/soundgen" "$work/run$run"
done
status=0
count=0
for f in "$work/run1"/*; do
  name=$(basename "$f")
  count=$((count + 1))
  cmp -s "$f" "$work/run2/$name" || { echo "two runs differ: $name"; status=1; }
  cmp -s "$f" "$root/assets/sounds/$name" ||
    { echo "generated $name differs from the committed assets/sounds/$name (run the soundgen_update target)"; status=1; }
done
[ "$count" -gt 0 ] || { echo "the generator wrote no sound"; status=1; }
for f in "$work/run2"/*; do
  [ -e "$work/run1/$(basename "$f")" ] || { echo "the second run wrote $(basename "$f"), the first did not"; status=1; }
done
for f in "$root"/assets/sounds/*; do
  [ -e "$work/run1/$(basename "$f")" ] || { echo "committed assets/sounds/$(basename "$f") is not generated"; status=1; }
done
[ $status = 0 ] && echo "sound generator output ($count files) is reproducible and matches the committed files"
exit $status
