#!/bin/sh
# Builds and runs the whole suite twice, from the presets in CMakePresets.json:
# `test` (optimised) and `asan` (AddressSanitizer + UndefinedBehaviorSanitizer);
# then each fuzz target for a short while. Counts come from CTest's JUnit
# report; ends with "N passed, N failed".
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}
passed=0
failed=0
status=0
# The browser build comes first: the browser test of the suites below loads
# it, and its own unit tests run here under Node.
if command -v emcc >/dev/null 2>&1; then
  echo "== web build =="
  if JOBS=$JOBS tools/web/build.sh tests && ctest --test-dir build-web --output-on-failure; then
    passed=$((passed + 1))
  else
    echo "the web build or its unit tests failed"; failed=$((failed + 1)); status=1
  fi
fi
for preset in test asan; do
  dir="build-$preset"
  echo "== $preset build =="
  mkdir -p "$dir"
  if ! cmake --preset "$preset" >"$dir/cmake.log" 2>&1; then
    cat "$dir/cmake.log"; echo "cmake failed for the $preset build"; status=1; failed=$((failed + 1)); continue
  fi
  if ! cmake --build "$dir" -j "$JOBS"; then
    echo "build failed for the $preset build"; status=1; failed=$((failed + 1)); continue
  fi
  junit="$dir/junit.xml"
  rm -f "$junit"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir "$dir" -j "$JOBS" --output-on-failure --timeout 300 --output-junit "$(pwd)/$junit" || status=1
  # The report's opening testsuite element (over several lines) carries the totals.
  head=$(head -n 12 "$junit" 2>/dev/null | tr '\n\t' '  ')
  total=$(echo "$head" | sed -n 's/.*<testsuite [^>]* tests="\([0-9]*\)".*/\1/p')
  bad=$(echo "$head" | sed -n 's/.*<testsuite [^>]* failures="\([0-9]*\)".*/\1/p')
  if [ -z "$total" ] || [ -z "$bad" ]; then
    echo "ctest wrote no report for the $preset build"; status=1; failed=$((failed + 1)); continue
  fi
  passed=$((passed + total - bad))
  failed=$((failed + bad))
done
# Each fuzz target runs for a short while on its seed corpus.
if ls tests/fuzz/*.cpp >/dev/null 2>&1; then
  echo "== fuzz targets, ${FUZZ_TEST_SECONDS:-30} s each =="
  mkdir -p build-fuzz
  if tools/run_fuzz.sh "${FUZZ_TEST_SECONDS:-30}" >build-fuzz/fuzz.log 2>&1; then
    passed=$((passed + 1)); tail -n 20 build-fuzz/fuzz.log
  else
    cat build-fuzz/fuzz.log; failed=$((failed + 1)); status=1
  fi
fi
# The Windows build under Wine, once: its unit tests, then the game in a real
# window, then under a window manager.
for mode in unit window desktop; do
  echo "== Windows build under Wine: $mode =="
  if tests/win32/wine_test.sh $mode build-test; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1)); status=1
  fi
done
echo "$passed passed, $failed failed"
exit $status
