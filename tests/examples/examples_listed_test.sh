#!/bin/sh
# The examples and their list agree: every examples/<name>.cpp has its
# example() line in examples/CMakeLists.txt and every line its file; each
# opens with the sentence the gallery shows ("// <name>.cpp: what it
# shows.", configuring checks it too) and has its golden screenshot.
# Usage: tests/examples/examples_listed_test.sh   (run from the repository root)
status=0
fail() { echo "FAIL: $*"; status=1; }

listed=$(sed -n 's/^example(\([a-z0-9_]*\) .*/\1/p' examples/CMakeLists.txt)
[ -n "$listed" ] || { echo "FAIL: no example() lines in examples/CMakeLists.txt"; exit 1; }
for file in examples/*.cpp; do
  name=$(basename "$file" .cpp)
  printf '%s\n' "$listed" | grep -qx "$name" || fail "$file has no example($name ...) line in examples/CMakeLists.txt"
done

for name in $listed; do
  [ -f "examples/$name.cpp" ] || { fail "examples/CMakeLists.txt lists $name, but examples/$name.cpp does not exist"; continue; }
  head -n 1 "examples/$name.cpp" | grep -q "^// $name\.cpp: " || fail "examples/$name.cpp does not open with \"// $name.cpp: what it shows.\""
  [ -f "examples/shots/$name.png" ] || fail "$name has no screenshot examples/shots/$name.png (tools/examples/shots.sh --update)"
done
[ $status = 0 ] && echo "PASS: every example is listed, opens with what it shows and has its screenshot"
exit $status
