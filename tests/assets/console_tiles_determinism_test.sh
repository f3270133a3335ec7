#!/bin/sh
# The console tile converter is deterministic: run it twice on the text art
# and compare both outputs with each other and with the source the build
# generated from the same art.
# Usage: tests/assets/console_tiles_determinism_test.sh <build dir>   (run from the repository root)
build="${1:?usage: $0 <build dir>}"
. "$(dirname "$0")/../tools/pack_reproducible.sh"
pack_reproducible "$build" consolepack console_tiles.cpp "console tiles" assets/console/glyphs.txt
