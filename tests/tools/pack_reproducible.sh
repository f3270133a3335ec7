# pack_reproducible.sh: a build-time converter of text art is deterministic.
# Source it, then call
#   pack_reproducible <build dir> <tool> <generated source> <what> <art>...
# which runs build/<tool> twice on the art, each into a scratch file, and
# compares both outputs with each other and with build/generated/<generated
# source>, the file the build made from the same art; it prints
# "<what> are reproducible and match the build", or "FAIL: ..." and exits 1.
pack_reproducible() {
  tool="$1/$2" built="$1/generated/$3" what=$4
  shift 4
  [ -x "$tool" ] && [ -f "$built" ] || { echo "FAIL: build $tool and $built first"; exit 1; }
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  for run in 1 2; do
    "$tool" "$work/run$run.cpp" "$@" || { echo "FAIL: $tool failed"; exit 1; }
  done
  cmp -s "$work/run1.cpp" "$work/run2.cpp" || { echo "FAIL: two runs differ"; exit 1; }
  cmp -s "$work/run1.cpp" "$built" || { echo "FAIL: $built differs from the art (rebuild)"; exit 1; }
  echo "$what are reproducible and match the build"
}
