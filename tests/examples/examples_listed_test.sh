#!/bin/sh
# The examples, their list and what the documents say of them agree: every
# examples/<name>.cpp has its example() line in examples/CMakeLists.txt and
# every line its file; each has its golden screenshot; and the README's table
# of examples has a row for each, in the list's order, with the first
# sentence of its opening comment (the gallery's description), and no other.
# Usage: tests/examples/examples_listed_test.sh   (run from the repository root)
status=0
fail() { echo "FAIL: $*"; status=1; }

listed=$(sed -n 's/^example(\([a-z0-9_]*\) .*/\1/p' examples/CMakeLists.txt)
[ -n "$listed" ] || { echo "FAIL: no example() lines in examples/CMakeLists.txt"; exit 1; }
for file in examples/*.cpp; do
  name=$(basename "$file" .cpp)
  printf '%s\n' "$listed" | grep -qx "$name" || fail "$file has no example($name ...) line in examples/CMakeLists.txt"
done

# The description: the opening comment's first paragraph, its lines joined, after "<name>.cpp: ".
description() {
  awk 'NR == 1 && !/^\/\/ / { exit } /^\/\/ / { sub(/^\/\/ /, ""); text = text (text == "" ? "" : " ") $0; next }
       { exit } END { print text }' "examples/$1.cpp" | sed "s/^$1\\.cpp: //"
}

rows=""
for name in $listed; do
  [ -f "examples/$name.cpp" ] || { fail "examples/CMakeLists.txt lists $name, but examples/$name.cpp does not exist"; continue; }
  [ -f "examples/shots/$name.png" ] || fail "$name has no screenshot examples/shots/$name.png (tools/examples/shots.sh --update)"
  said=$(description "$name")
  capital=$(printf '%s' "$said" | cut -c1 | tr '[:lower:]' '[:upper:]')$(printf '%s' "$said" | cut -c2-)
  rows="$rows| [\`$name\`](examples/$name.cpp) | $capital |
"
done
shown=$(grep '^| \[`[a-z0-9_]*`\](examples/' README.md)
[ "$shown" = "$(printf '%s' "$rows")" ] || {
  fail "the README's table of examples is not the list's, each with its opening sentence; it should read:"
  printf '%s' "$rows"
}
[ $status = 0 ] && echo "PASS: every example is listed, shot and in the README with its description"
exit $status
