#!/bin/sh
# The whole suite (make test), in this order so that a broken unit test shows
# within the first minutes: the `test` preset's build (optimised) and its
# CTest suite but for the browser test; the browser build with its unit tests
# under Node, then the browser test; the `asan` preset's build
# (AddressSanitizer + UndefinedBehaviorSanitizer) and its suite; each fuzz
# target for a short while; the Windows build under Wine in three modes.
# It starts by printing that plan with about how long each part takes here.
# Two kinds of result are counted apart: test cases (each GoogleTest case and
# each whole-program script, from CTest's JUnit reports) and phases (a build
# that fails, the browser build with its unit tests under Node, each fuzz
# target, each Wine mode). It ends with a line such as
# "1,934 test cases, 11 phases: all passed", or one naming what failed. A test
# that cannot run here prints "SKIP: why" and exits 77; it counts as skipped,
# never as passed.
# Builds print a line per phase (tools/phase.sh) and keep their output in
# log files; CTest's full output goes to <build>/ctest.log, and only the
# failures' output and the summary are shown.
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}
export JOBS
phase=tools/phase.sh
started=$(date +%s)
# Test cases and phases: passed, failed, skipped; what failed, by name.
passed=0
failed=0
skipped=0
phases_passed=0
phases_failed=0
phases_skipped=0
failures=""
status=0
# A phase's outcome: its name and its status (0 passed, 77 skipped, else failed).
phase_done() {
  case $2 in
    0) phases_passed=$((phases_passed + 1)) ;;
    77) phases_skipped=$((phases_skipped + 1)) ;;
    *) phases_failed=$((phases_failed + 1)); failures="$failures, $1"; status=1 ;;
  esac
}
# Each unit test program also runs once in one process in a random order
# (engine_tests_shuffled, program_tests_shuffled): a seed per run, printed so
# a failing order can be repeated with GTEST_RANDOM_SEED=<seed>; when that run
# fails, the command that repeats it is printed again at the end
# (tools/shuffle_seeds.sh tries many seeds).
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
# The names of the tests a CTest run in that folder failed, for the closing line.
ctest_failures() {
  sed -n '/^The following tests FAILED:/,$s/^[[:space:]]*[0-9]* - \([^ ]*\) (.*/\1/p' "$1/ctest.log" |
    while read -r name; do printf ', %s (%s)' "$name" "$2"; done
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

# The plan. Each part's time is its builds' processor seconds shared by the
# jobs, plus the seconds its tests take: a suite's tests (windows under Xvfb
# that wait in real time, mostly) spread over the jobs but never shorter than
# its longest test; the browser test, the fuzz targets and Wine one at a time.
# The figures were measured on an idle machine: CTest's own costs
# (build-*/Testing/Temporary/CTestCostData.txt) and the phases' times.
cores=$(nproc 2>/dev/null || echo 2)
jobs=$JOBS
[ "$jobs" -gt "$cores" ] && jobs=$cores
[ "$jobs" -lt 1 ] && jobs=1
# seconds <build cpu s> <tests' serial s> <longest test s> <one-at-a-time s>
seconds() {
  spread=$(( ($2 + jobs - 1) / jobs ))
  [ "$spread" -lt "$3" ] && spread=$3
  echo $(( ($1 + jobs - 1) / jobs + spread + $4 ))
}
about() {
  if [ "$1" -lt 90 ]; then echo "$(( ($1 + 9) / 10 * 10 )) s"; else echo "$(( ($1 + 30) / 60 )) min"; fi
}
fuzz_targets=$(ls tests/fuzz/*.cpp 2>/dev/null | wc -l)
fuzz_seconds=${FUZZ_TEST_SECONDS:-30}
web_libs=0
[ -f .cache/web/lib/libjpeg.a ] || web_libs=40
win_libs=0
[ -f .cache/windows/prefix/lib/libjpeg.a ] || win_libs=120
t_test=$(seconds "$(cpu_of test)" 160 35 0)
t_web=$(seconds 120 0 0 $((web_libs + 150)))
t_asan=$(seconds "$(cpu_of asan)" 290 85 0)
t_fuzz=$(seconds 240 0 0 $((fuzz_targets * fuzz_seconds)))
t_win=$(seconds 150 0 0 $((win_libs + 100 + 30)))
echo "make test runs, with $jobs jobs on $cores cores (about $(about $((t_test + t_web + t_asan + t_fuzz + t_win))) in all):"
printf '  %-74s about %s\n' \
  "the test build: engine_tests, program_tests (also shuffled), the scripts" "$(about "$t_test")" \
  "the browser build: its unit tests under Node, the browser test" "$(about "$t_web")" \
  "the asan build (AddressSanitizer + UBSan) and its tests" "$(about "$t_asan")" \
  "the fuzz build and $fuzz_targets fuzz targets, $fuzz_seconds s each" "$(about "$t_fuzz")" \
  "the Windows build under Wine; then a game of one's own for all three" "$(about "$t_win")"

for preset in test asan; do
  dir="build-$preset"
  section "$preset build"
  if ! $phase "$dir/cmake.log" "configuring $dir/" cmake --preset "$preset"; then
    phase_done "the $preset build" 1; continue
  fi
  if ! $phase --cpu "$(cpu_of $preset)" "$dir/build.log" "building $dir/" cmake --build --preset "$preset" -j "$JOBS"; then
    phase_done "the $preset build" 1; continue
  fi
  junit="$dir/junit.xml"
  rm -f "$junit" "$dir/junit-web.xml"
  # The plain build's browser tests wait for the browser build below, and
  # the installed engine's test for all three platforms for the Windows build
  # at the end.
  later=""
  [ "$preset" = test ] && later="-E ^(web_browser_test|web_game_keep_test|web_pad_test|platforms_test)$"
  [ "$preset" = test ] && echo "unit tests shuffled with seed $GTEST_RANDOM_SEED (GTEST_RANDOM_SEED=$GTEST_RANDOM_SEED repeats the order)"
  echo "running the $preset build's tests through CTest (under a minute)..."
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest_quiet "$dir" $later --timeout 300 --output-junit "$(pwd)/$junit" || status=1
  failures="$failures$(ctest_failures "$dir" "$preset build")"
  for program in engine_tests program_tests; do
    grep -Eq "^[[:space:]]*[0-9]+ - ${program}_shuffled \\(" "$dir/ctest.log" && shuffled_failed="$shuffled_failed $dir/$program"
  done
  count_report "$junit" || phase_done "the $preset build's CTest report" 1
  # The browser build, once the plain build's suite has run: its unit tests
  # run under Node, then the browser test of the plain build loads the page.
  if [ "$preset" = test ]; then
    if command -v emcc >/dev/null 2>&1; then
      section "web build"
      if tools/web/build.sh tests && ctest_quiet build-web; then
        phase_done "the web build" 0
      else
        echo "the web build or its unit tests failed"; phase_done "the web build and its unit tests" 1
      fi
    else
      echo "SKIP: the web build (emcc is missing)"; phase_done "the web build" 77
    fi
    section "browser test"
    ctest_quiet "$dir" -R '^(web_browser_test|web_game_keep_test|web_pad_test)$' --no-tests=error --timeout 600 \
      --output-junit "$(pwd)/$dir/junit-web.xml" || status=1
    failures="$failures$(ctest_failures "$dir" "$preset build")"
    count_report "$dir/junit-web.xml" || phase_done "the browser test's CTest report" 1
  fi
done
# Each fuzz target runs for a short while on its seed corpus: a phase each.
if [ "$fuzz_targets" -gt 0 ]; then
  section "fuzz targets, $fuzz_seconds s each"
  echo "building build-fuzz/ and running $fuzz_targets targets (about $(( (fuzz_targets * fuzz_seconds + 60) / 60 )) min; log: build-fuzz/fuzz.log)..."
  mkdir -p build-fuzz
  if tools/run_fuzz.sh "$fuzz_seconds" >build-fuzz/fuzz.log 2>&1; then
    echo "no target reported a fault (their output: build-fuzz/fuzz.log)"
  else
    cat build-fuzz/fuzz.log
  fi
  # run_fuzz.sh prints a line per target it ran and names those that reported.
  if grep -q '^fuzz: [0-9]* targets ran' build-fuzz/fuzz.log; then
    reported=$(sed -n 's/^fuzz: [0-9]* targets ran; reported://p' build-fuzz/fuzz.log)
    for name in $(sed -n 's/^== \([a-z0-9_]*\) for .*/\1/p' build-fuzz/fuzz.log); do
      case " $reported " in
        *" $name "*) phase_done "fuzz target $name" 1 ;;
        *) phase_done "fuzz target $name" 0 ;;
      esac
    done
  else
    phase_done "the fuzz build" 1
  fi
fi
# The Windows build under Wine, once: its unit tests, then the game in a real
# window, then under a window manager and in Wine's own virtual desktop, the
# tour's saves in user folders outside the code page, and the installer
# (skipped without makensis).
for mode in unit window desktop vdesktop folders install; do
  section "Windows build under Wine: $mode"
  tests/win32/wine_test.sh $mode build-test
  phase_done "Wine: $mode" $?
done
# A game of one's own built from the installed engine for all three
# platforms and run on each, once the browser and Windows builds exist.
section "the installed engine: a game for all three platforms"
ctest_quiet build-test -R '^platforms_test$' --no-tests=error --timeout 600 \
  --output-junit "$(pwd)/build-test/junit-platforms.xml" || status=1
failures="$failures$(ctest_failures build-test "test build")"
count_report build-test/junit-platforms.xml || phase_done "the platforms test's CTest report" 1
took=$(( $(date +%s) - started ))
echo "== done in $((took / 60)) min $((took % 60)) s =="
for run in $shuffled_failed; do
  dir=${run%/*}
  program=${run#*/}
  sanitizers=""
  [ "$dir" = build-asan ] && sanitizers="ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 "
  echo "${program}_shuffled failed in $dir/, shuffled with seed $GTEST_RANDOM_SEED: repeat with"
  echo "  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ${sanitizers}GTEST_RANDOM_SEED=$GTEST_RANDOM_SEED ./$dir/$program --gtest_shuffle"
done
# The closing line: test cases apart from phases, each with what was skipped,
# then "all passed" or how many failed and which.
thousands() { echo "$1" | sed ':a;s/\B[0-9]\{3\}\>/,&/;ta'; }
cases="$(thousands $((passed + failed + skipped))) test cases"
[ "$skipped" -gt 0 ] && cases="$cases ($skipped skipped)"
phases="$((phases_passed + phases_failed + phases_skipped)) phases"
[ "$phases_skipped" -gt 0 ] && phases="$phases ($phases_skipped skipped)"
bad=$((failed + phases_failed))
if [ "$bad" -eq 0 ] && [ "$status" -eq 0 ]; then
  echo "$cases, $phases: all passed"
else
  echo "$cases, $phases: $bad failed${failures:+ (${failures#, })}"
fi
exit $status
