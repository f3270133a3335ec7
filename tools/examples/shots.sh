#!/bin/sh
# The examples' screenshots. Each example's shot program (built with the
# tests: tests/examples/) runs the example headless to its frame with its
# scripted input. Without --update each frame is compared pixel for pixel
# with examples/shots/<name>.png, as the tests do; with --update the golden
# pictures are written anew, and with them the contact sheet of them all,
# docs/examples.png (the README shows it). Look at every picture that changed
# before committing it.
# Usage: tools/examples/shots.sh [--update] [build folder]   (run from the
# repository root; the build folder is build-test by default)
update=
[ "$1" = --update ] && { update=1; shift; }
build=${1:-build-test}
root=$(pwd)
[ -d "$build/examples/shots" ] || { echo "no shot programs in $build/examples/shots: build the test preset first"; exit 2; }
status=0
list="$build/examples/shots/examples.txt"  # the examples in the order of examples/CMakeLists.txt
[ -f "$list" ] || { echo "no $list: configure the test preset first"; exit 2; }
names=$(cat "$list")
for name in $names; do
  program="$build/examples/shots/${name}_shot"
  golden="$root/examples/shots/$name.png"
  if [ -n "$update" ]; then
    (cd "$build/examples" && "$root/$program" --write "$golden") || { echo "FAIL: $name: no picture"; status=1; }
  else
    (cd "$build/examples" && "$root/$program" --check "$golden" --seen "$root/$build/examples/seen/$name.png") ||
      { echo "FAIL: $name differs from examples/shots/$name.png"; status=1; }
  fi
done
if [ -n "$update" ] && [ $status = 0 ]; then
  sheet=""
  for name in $names; do sheet="$sheet examples/shots/$name.png"; done
  "$build/examples/shots/example_sheet" docs/examples.png $sheet || status=1
  echo "wrote examples/shots/*.png and docs/examples.png"
fi
exit $status
