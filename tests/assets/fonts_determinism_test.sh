#!/bin/sh
# The font packer is deterministic: run it twice on the text art of the five
# built-in fonts and compare both outputs with each other and with the source
# the build generated from the same art.
# Usage: tests/assets/fonts_determinism_test.sh <build dir>   (run from the repository root)
build="${1:?usage: $0 <build dir>}"
tool="$build/fontpack"
built="$build/generated/packed_fonts.cpp"
[ -x "$tool" ] && [ -f "$built" ] || { echo "FAIL: build $tool and $built first"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for run in 1 2; do
  "$tool" "$work/run$run.cpp" assets/fonts/font0.txt assets/fonts/font1.txt assets/fonts/font2.txt \
    assets/fonts/font3.txt assets/fonts/font4.txt || { echo "FAIL: the packer failed"; exit 1; }
done
cmp -s "$work/run1.cpp" "$work/run2.cpp" || { echo "FAIL: two runs differ"; exit 1; }
cmp -s "$work/run1.cpp" "$built" || { echo "FAIL: $built differs from the art (rebuild)"; exit 1; }
echo "built-in fonts are reproducible and match the build"
