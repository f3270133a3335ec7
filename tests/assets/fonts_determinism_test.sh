#!/bin/sh
# The font packer is deterministic: run it twice on the text art of the five
# built-in fonts and compare both outputs with each other and with the source
# the build generated from the same art.
# Usage: tests/assets/fonts_determinism_test.sh <build dir>   (run from the repository root)
build="${1:?usage: $0 <build dir>}"
. "$(dirname "$0")/../tools/pack_reproducible.sh"
pack_reproducible "$build" fontpack packed_fonts.cpp "built-in fonts" assets/fonts/font0.txt assets/fonts/font1.txt \
  assets/fonts/font2.txt assets/fonts/font3.txt assets/fonts/font4.txt
