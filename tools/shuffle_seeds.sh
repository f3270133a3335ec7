#!/bin/sh
# Runs the unit tests in many random orders, to show a test that leans on what
# an earlier one left behind: each test program (engine_tests, program_tests)
# --gtest_shuffle once per seed of a range, several seeds at a time, then the
# whole program twice in one process
# (--gtest_repeat=2), in file order and shuffled. Every run has the
# environment CTest gives the unit tests (the dummy video and sound drivers,
# the source root as working directory; under the sanitizers no leak check,
# as for engine_tests_shuffled and
# program_tests_shuffled). Not part of `make test`: run it by hand
# after a change to the tests' shared state or to a fixture.
#
# Usage: tools/shuffle_seeds.sh [first [last [build dir]]]
#   first, last  the seeds, 1..200 by default (GoogleTest takes 1..99999)
#   build dir    where engine_tests and program_tests are, build-test by default
#   PROGRAMS     the test programs to run, "engine_tests program_tests" by default
#   JOBS         runs at once (default 6)
# Prints each failing run with its failed tests and the command that repeats
# it, keeps its output under <build dir>/shuffle_seeds/, and ends with
# "N of M seeds passed"; exits 1 when any run failed.
SELF="$(cd "$(dirname "$0")" && pwd)/$(basename "$0")"
cd "$(dirname "$SELF")/.." || exit 1
FIRST=${1:-1}
LAST=${2:-200}
BUILD=${3:-build-test}
JOBS=${JOBS:-6}
PROGRAMS=${PROGRAMS:-engine_tests program_tests}
for program in $PROGRAMS; do
  [ -x "$BUILD/$program" ] || { echo "no $BUILD/$program: build it first (cmake --build --preset test)"; exit 1; }
done
LOGS="$BUILD/shuffle_seeds"

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
if grep -q '^ENGINE_SANITIZE:BOOL=ON' "$BUILD/CMakeCache.txt" 2>/dev/null; then
  export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
fi

# One run of the program in $TESTS: its name (for the log), then its arguments. Silent when
# it passes; else its failed tests and the line that repeats it.
run() {
  name=$1; shift
  log="$LOGS/$name.log"
  if timeout 600 "$TESTS" "$@" >"$log" 2>&1; then
    rm -f "$log"
    return 0
  fi
  echo "FAILED: $name ($TESTS $*; output: $log)"
  sed -n 's/^\[  FAILED  \] \([^ ,]*\.[^ ,]*\).*/  \1/p' "$log" | sort -u
  grep -A1 '^shuffled with seed' "$log" | sed 's/^/  /'
  return 1
}

# Each seed in a job of its own; xargs hands them out JOBS at a time.
if [ "${SHUFFLE_SEED_RUN:-}" = 1 ]; then
  TESTS="$BUILD/$SHUFFLE_PROGRAM"
  run "${SHUFFLE_PROGRAM}_seed_$4" --gtest_shuffle "--gtest_random_seed=$4"
  exit $?
fi
rm -rf "$LOGS"
mkdir -p "$LOGS"
status=0
for program in $PROGRAMS; do
  TESTS="$BUILD/$program"
  echo "$program shuffled with seeds $FIRST..$LAST, $JOBS at a time..."
  seq "$FIRST" "$LAST" |
    SHUFFLE_SEED_RUN=1 SHUFFLE_PROGRAM=$program xargs -P "$JOBS" -I{} "$SELF" "$FIRST" "$LAST" "$BUILD" {}

  failed_seeds=$(ls "$LOGS" | sed -n "s/^${program}_seed_\([0-9]*\)\.log\$/\1/p" | sort -n | tr '\n' ' ' | sed 's/ $//')
  count=$((LAST - FIRST + 1))
  bad=$(echo "$failed_seeds" | wc -w)
  echo "$program: $((count - bad)) of $count seeds passed${failed_seeds:+; failing seeds: $failed_seeds}"
  [ "$bad" -eq 0 ] || status=1

  echo "$program twice in one process, in file order and shuffled (seed $FIRST)..."
  run "${program}_repeat" --gtest_repeat=2 && echo "--gtest_repeat=2 passed" || status=1
  run "${program}_repeat_shuffled" --gtest_repeat=2 --gtest_shuffle "--gtest_random_seed=$FIRST" &&
    echo "--gtest_repeat=2 --gtest_shuffle passed" || status=1
done
exit $status
