#!/bin/sh
# Builds every libFuzzer target from the `fuzz` preset (clang) and runs each
# for FUZZ_SECONDS (default 600) on its seed corpus under tests/fuzz/corpus/<target>/.
#
# Every target runs for its time whatever an earlier one reported. A report
# (crash, sanitizer error, leak, timeout, out-of-memory) names its target, and
# the input that caused it is kept under build-fuzz/artifacts/<target>/, the
# path printed. The limits are deliberate, so a report means a real fault:
#   FUZZ_RSS_LIMIT_MB (2048)    the whole process, sanitizer quarantine included;
#   FUZZ_MALLOC_LIMIT_MB (128)  one allocation: no loader needs more for any
#                               input (the largest legitimate block is a PNG
#                               picture of the 16 M pixel limit with alpha, 48 MB);
#   FUZZ_TIMEOUT (20)           seconds for one input.
# Exits non-zero, after every target has run, when any of them reported.
SECONDS_EACH=${1:-600}
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}
RSS_LIMIT_MB=${FUZZ_RSS_LIMIT_MB:-2048}
MALLOC_LIMIT_MB=${FUZZ_MALLOC_LIMIT_MB:-128}
TIMEOUT=${FUZZ_TIMEOUT:-20}

cmake --preset fuzz || exit 1
cmake --build --preset fuzz -j "$JOBS" || exit 1

reported=""
count=0
for src in tests/fuzz/*.cpp; do
  [ -e "$src" ] || continue
  name=$(basename "$src" .cpp)
  count=$((count + 1))
  corpus="build-fuzz/corpus-$name"
  artifacts="build-fuzz/artifacts/$name/"
  log="build-fuzz/logs/$name.log"
  mkdir -p "$corpus" "$artifacts" build-fuzz/logs
  [ -d "tests/fuzz/corpus/$name" ] && cp -n tests/fuzz/corpus/$name/* "$corpus"/ 2>/dev/null
  echo "== $name for $SECONDS_EACH s =="
  "build-fuzz/$name" -max_total_time="$SECONDS_EACH" -print_final_stats=1 \
    -rss_limit_mb="$RSS_LIMIT_MB" -malloc_limit_mb="$MALLOC_LIMIT_MB" -timeout="$TIMEOUT" \
    -artifact_prefix="$artifacts" "$corpus" >"$log" 2>&1
  rc=$?
  # The progress lines are in the log; the summary and any report are shown here.
  grep -E '^(#[0-9]+[[:space:]]+DONE |stat::|Done |INFO: Seed: |==[0-9]+==|SUMMARY: |MS: |artifact_prefix|Test unit written)' "$log" | tail -n 40
  if [ "$rc" -ne 0 ]; then
    kept=$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$log" | tr '\n' ' ')
    echo "REPORT: $name exited with $rc; input kept at: ${kept:-none written} (log: $log)"
    reported="$reported $name"
  fi
done

if [ -n "$reported" ]; then
  echo "fuzz: $count targets ran; reported:$reported"
  exit 1
fi
echo "fuzz: $count targets ran; none reported"
