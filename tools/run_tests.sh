#!/bin/sh
# The whole suite (make test), in this order so that a broken unit test shows
# within the first minutes: the `test` preset's build (optimised) and its
# CTest suite but for the browser test; the browser build with its unit tests
# under Node, then the browser test; the `asan` preset's build
# (AddressSanitizer + UndefinedBehaviorSanitizer) and its suite; each fuzz
# target for a short while; the Windows build under Wine. Counts come from
# CTest's JUnit reports; ends with "N passed, N failed, N skipped". A test that cannot run
# here prints "SKIP: why" and exits 77; it counts as skipped, never as passed.
# Builds print a line per phase (tools/phase.sh) and keep their output in
# log files; CTest's full output goes to <build>/ctest.log, and only the
# failures' output and the summary are shown.
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}
export JOBS
phase=tools/phase.sh
started=$(date +%s)
passed=0
failed=0
skipped=0
status=0
# The unit tests also run once in one process in a random order
# (engine_tests_shuffled): a seed per run, printed so a failing order can be
# repeated with GTEST_RANDOM_SEED=<seed>; when that run fails, the command
# that repeats it is printed again at the end (tools/shuffle_seeds.sh tries
# many seeds).
GTEST_RANDOM_SEED=${GTEST_RANDOM_SEED:-$(( $(od -An -N2 -tu2 /dev/urandom | tr -d ' ') % 99999 + 1 ))}
export GTEST_RANDOM_SEED
shuffled_failed=""
# CTest in a build folder, its output in <dir>/ctest.log: shows what failed
# and the summary, not a line per passing test.
# (The folder has a name of its own: the callers' $dir is theirs.)
ctest_quiet() {
  ctest_dir=$1; shift
  ctest --test-dir "$ctest_dir" -j "$JOBS" --output-on-failure "$@" >"$ctest_dir/ctest.log" 2>&1
  st=$?
  grep -Ev '^ *Start +[0-9]+:|Test +#[0-9]+: .* Passed|^Internal ctest changing|^Test project' "$ctest_dir/ctest.log" |
    sed '/^$/N;/^\n$/D'
  return $st
}
# Add a CTest JUnit report's totals to the counts; false when there is none.
# The report's opening testsuite element (over several lines) carries them.
count_report() {
  head=$(head -n 12 "$1" 2>/dev/null | tr '\n\t' '  ')
  total=$(echo "$head" | sed -n 's/.*<testsuite [^>]* tests="\([0-9]*\)".*/\1/p')
  bad=$(echo "$head" | sed -n 's/.*<testsuite [^>]* failures="\([0-9]*\)".*/\1/p')
  skip=$(echo "$head" | sed -n 's/.*<testsuite [^>]* skipped="\([0-9]*\)".*/\1/p')
  [ -n "$total" ] && [ -n "$bad" ] && [ -n "$skip" ] || return 1
  passed=$((passed + total - bad - skip))
  failed=$((failed + bad))
  skipped=$((skipped + skip))
}
# A section's heading, with the time taken so far.
section() {
  t=$(( $(date +%s) - started ))
  echo "== $* (at $((t / 60)) min $((t % 60)) s) =="
}
# Processor seconds of each build, measured on an idle fresh machine, for
# the time estimate of its line.
cpu_of() { case $1 in test) echo 130 ;; asan) echo 380 ;; esac; }

for preset in test asan; do
  dir="build-$preset"
  section "$preset build"
  if ! $phase "$dir/cmake.log" "configuring $dir/" cmake --preset "$preset"; then
    status=1; failed=$((failed + 1)); continue
  fi
  if ! $phase --cpu "$(cpu_of $preset)" "$dir/build.log" "building $dir/" cmake --build --preset "$preset" -j "$JOBS"; then
    status=1; failed=$((failed + 1)); continue
  fi
  junit="$dir/junit.xml"
  rm -f "$junit" "$dir/junit-web.xml"
  # The plain build's browser test waits for the browser build below.
  later=""
  [ "$preset" = test ] && later="-E ^web_browser_test$"
  [ "$preset" = test ] && echo "unit tests shuffled with seed $GTEST_RANDOM_SEED (GTEST_RANDOM_SEED=$GTEST_RANDOM_SEED repeats the order)"
  echo "running the $preset build's tests through CTest (under a minute)..."
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest_quiet "$dir" $later --timeout 300 --output-junit "$(pwd)/$junit" || status=1
  grep -Eq '^[[:space:]]*[0-9]+ - engine_tests_shuffled \(' "$dir/ctest.log" && shuffled_failed="$shuffled_failed $dir"
  count_report "$junit" || { echo "ctest wrote no report for the $preset build"; status=1; failed=$((failed + 1)); }
  # The browser build, once the plain build's suite has run: its unit tests
  # run under Node, then the browser test of the plain build loads the page.
  if [ "$preset" = test ]; then
    if command -v emcc >/dev/null 2>&1; then
      section "web build"
      if tools/web/build.sh tests && ctest_quiet build-web; then
        passed=$((passed + 1))
      else
        echo "the web build or its unit tests failed"; failed=$((failed + 1)); status=1
      fi
    else
      echo "SKIP: the web build (emcc is missing)"; skipped=$((skipped + 1))
    fi
    section "browser test"
    ctest_quiet "$dir" -R '^web_browser_test$' --no-tests=error --timeout 600 --output-junit "$(pwd)/$dir/junit-web.xml" || status=1
    count_report "$dir/junit-web.xml" || { echo "ctest wrote no report for the browser test"; status=1; failed=$((failed + 1)); }
  fi
done
# Each fuzz target runs for a short while on its seed corpus.
if ls tests/fuzz/*.cpp >/dev/null 2>&1; then
  seconds=${FUZZ_TEST_SECONDS:-30}
  targets=$(ls tests/fuzz/*.cpp | wc -l)
  section "fuzz targets, $seconds s each"
  echo "building build-fuzz/ and running $targets targets (about $(( (targets * seconds + 60) / 60 )) min; log: build-fuzz/fuzz.log)..."
  mkdir -p build-fuzz
  if tools/run_fuzz.sh "$seconds" >build-fuzz/fuzz.log 2>&1; then
    passed=$((passed + 1)); echo "no target reported a fault (their output: build-fuzz/fuzz.log)"
  else
    cat build-fuzz/fuzz.log; failed=$((failed + 1)); status=1
  fi
fi
# The Windows build under Wine, once: its unit tests, then the game in a real
# window, then under a window manager.
for mode in unit window desktop; do
  section "Windows build under Wine: $mode"
  tests/win32/wine_test.sh $mode build-test
  case $? in
    0) passed=$((passed + 1)) ;;
    77) skipped=$((skipped + 1)) ;;
    *) failed=$((failed + 1)); status=1 ;;
  esac
done
took=$(( $(date +%s) - started ))
echo "== done in $((took / 60)) min $((took % 60)) s =="
for dir in $shuffled_failed; do
  sanitizers=""
  [ "$dir" = build-asan ] && sanitizers="ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 "
  echo "engine_tests_shuffled failed in $dir/, shuffled with seed $GTEST_RANDOM_SEED: repeat with"
  echo "  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ${sanitizers}GTEST_RANDOM_SEED=$GTEST_RANDOM_SEED ./$dir/engine_tests --gtest_shuffle"
done
echo "$passed passed, $failed failed, $skipped skipped"
exit $status
