#!/bin/sh
# Builds and runs the whole suite twice: a plain build and a build with
# AddressSanitizer and UndefinedBehaviorSanitizer. Ends with "N passed, N failed".
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}
passed=0
failed=0
status=0
for config in test asan; do
  dir="build-$config"
  if [ "$config" = asan ]; then
    flags="-DCMAKE_BUILD_TYPE=RelWithDebInfo -DENGINE_SANITIZE=ON -DENGINE_BENCH=OFF"
  else
    flags="-DCMAKE_BUILD_TYPE=Release"
  fi
  echo "== $config build =="
  if ! cmake -S . -B "$dir" $flags >"$dir.cmake.log" 2>&1; then
    cat "$dir.cmake.log"; echo "cmake failed for the $config build"; status=1; failed=$((failed + 1)); continue
  fi
  rm -f "$dir.cmake.log"
  if ! cmake --build "$dir" -j "$JOBS"; then
    echo "build failed for the $config build"; status=1; failed=$((failed + 1)); continue
  fi
  log="$dir/ctest.log"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir "$dir" -j "$JOBS" --output-on-failure --timeout 300 | tee "$log"
  total=$(sed -n 's/.*tests failed out of \([0-9]*\).*/\1/p' "$log" | tail -n 1)
  bad=$(sed -n 's/.*, \([0-9]*\) tests failed out of.*/\1/p' "$log" | tail -n 1)
  if [ -z "$total" ]; then
    echo "ctest printed no summary for the $config build"; status=1; failed=$((failed + 1)); continue
  fi
  passed=$((passed + total - bad))
  failed=$((failed + bad))
  [ "$bad" = 0 ] || status=1
done
# Each fuzz target runs for a short while on its seed corpus.
if ls tests/fuzz/*.cpp >/dev/null 2>&1; then
  echo "== fuzz targets, ${FUZZ_TEST_SECONDS:-30} s each =="
  if tools/run_fuzz.sh "${FUZZ_TEST_SECONDS:-30}" >build-fuzz.log 2>&1; then
    passed=$((passed + 1)); tail -n 20 build-fuzz.log
  else
    cat build-fuzz.log; failed=$((failed + 1)); status=1
  fi
fi
# The Windows build under Wine, once: its unit tests, then the game in a real window.
for mode in unit window; do
  echo "== Windows build under Wine: $mode =="
  if tests/win32/wine_test.sh $mode build-test; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1)); status=1
  fi
done
echo "$passed passed, $failed failed"
exit $status
