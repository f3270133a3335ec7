#!/bin/sh
# The picture generator is deterministic and its output is what is committed:
# build tools/artgen on its own, run it twice into scratch folders, and compare
# both runs with each other and with assets/, docs/contact_sheet.png and the
# engine tour's pictures under tour/assets/.
# Usage: tests/assets/assets_determinism_test.sh <build dir>   (run from the repository root)
set -e
build="${1:?usage: $0 <build dir>}"
root=$(pwd)
work="$build/artgen_check"
mkdir -p "$work"
cmake -S "$root/tools/artgen" -B "$work/build" -DCMAKE_BUILD_TYPE=Release >"$work/cmake.log" 2>&1 || { cat "$work/cmake.log"; exit 1; }
cmake --build "$work/build" -j 2 >"$work/build.log" 2>&1 || { cat "$work/build.log"; exit 1; }
status=0
for run in 1 2; do
  out="$work/run$run"
  rm -rf "$out"
  mkdir -p "$out/tour"
  cp "$root/assets/close_button.txt" "$out/"
  "$work/build/artgen" "$out" "$out/contact_sheet.png" "$out/tour"
done
for f in "$work/run1"/tour/*; do
  name=$(basename "$f")
  cmp -s "$f" "$work/run2/tour/$name" || { echo "two runs differ: tour/$name"; status=1; }
  cmp -s "$f" "$root/tour/assets/$name" || { echo "generated tour/assets/$name differs from the committed one (run the artgen_update target)"; status=1; }
done
for f in "$root"/tour/assets/*; do
  [ -e "$work/run1/tour/$(basename "$f")" ] || { echo "committed tour/assets/$(basename "$f") is not generated"; status=1; }
done
for f in "$work/run1"/*; do
  [ -d "$f" ] && continue
  name=$(basename "$f")
  if ! cmp -s "$f" "$work/run2/$name"; then
    echo "two runs differ: $name"; status=1
  fi
  if [ "$name" = contact_sheet.png ]; then committed="$root/docs/contact_sheet.png"; else committed="$root/assets/$name"; fi
  if ! cmp -s "$f" "$committed"; then
    echo "generated $name differs from the committed $committed (run the artgen_update target)"; status=1
  fi
done
# Every committed picture is one the generator writes.
for f in "$root"/assets/*.gif "$root"/assets/*.jpg "$root"/assets/*.png; do
  [ -e "$work/run1/$(basename "$f")" ] || { echo "committed $(basename "$f") is not generated"; status=1; }
done
[ $status = 0 ] && echo "generator output is reproducible and matches the committed files"
exit $status
