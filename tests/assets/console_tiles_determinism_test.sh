#!/bin/sh
# The console tile converter is deterministic: run it twice on the text art
# and compare both outputs with each other and with the source the build
# generated from the same art.
# Usage: tests/assets/console_tiles_determinism_test.sh <build dir>   (run from the repository root)
build="${1:?usage: $0 <build dir>}"
tool="$build/consolepack"
built="$build/generated/console_tiles.cpp"
[ -x "$tool" ] && [ -f "$built" ] || { echo "FAIL: build $tool and $built first"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for run in 1 2; do
  "$tool" "$work/run$run.cpp" assets/console/glyphs.txt || { echo "FAIL: the converter failed"; exit 1; }
done
cmp -s "$work/run1.cpp" "$work/run2.cpp" || { echo "FAIL: two runs differ"; exit 1; }
cmp -s "$work/run1.cpp" "$built" || { echo "FAIL: $built differs from the art (rebuild)"; exit 1; }
echo "console tiles are reproducible and match the build"
