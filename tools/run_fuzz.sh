#!/bin/sh
# Builds every libFuzzer target from the `fuzz` preset (clang) and runs each
# for FUZZ_SECONDS (default 600) on its seed corpus under tests/fuzz/corpus/<target>/.
set -e
SECONDS_EACH=${1:-600}
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}
cmake --preset fuzz
cmake --build build-fuzz -j "$JOBS"
for src in tests/fuzz/*.cpp; do
  [ -e "$src" ] || continue
  name=$(basename "$src" .cpp)
  corpus="build-fuzz/corpus-$name"
  mkdir -p "$corpus"
  [ -d "tests/fuzz/corpus/$name" ] && cp -n tests/fuzz/corpus/$name/* "$corpus"/ 2>/dev/null || true
  echo "== $name for $SECONDS_EACH s =="
  "build-fuzz/$name" -max_total_time="$SECONDS_EACH" -print_final_stats=1 "$corpus"
done
