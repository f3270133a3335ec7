#!/bin/sh
# The API reference builds from the public headers without a single Doxygen
# warning (tools/reference/reference.sh fails on one), and has a page for
# every public header and the cheatsheet as its main page.
# Usage: tests/project/reference_test.sh [build dir]   (run from the repository root)
fail() { echo "FAIL: $*"; exit 1; }
command -v doxygen >/dev/null 2>&1 || { echo "SKIP: no doxygen (Debian's doxygen package)"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tools/reference/reference.sh "$work" >"$work/log.txt" 2>&1 || { cat "$work/log.txt"; fail "the reference did not build cleanly"; }
html="$work/html"
grep -q "The engine's calls on one page" "$html/index.html" || fail "the main page is not the cheatsheet"
headers=$(sed -n '/^set(ENGINE_PUBLIC_HEADERS/,/)/p' CMakeLists.txt | sed 's/set(ENGINE_PUBLIC_HEADERS//; s/)//' |
  tr ' ' '\n' | grep '\.h$')
missing=""
for h in $headers; do
  # Doxygen names a header's page by its file name, "_" doubled and "." as "_8".
  page=$(basename "$h" | sed 's/_/__/g; s/\./_8/').html
  [ -f "$html/$page" ] || missing="$missing $h"
done
[ -z "$missing" ] || fail "no reference page for:$missing"
echo "PASS: the reference has the cheatsheet and a page for each of the $(echo "$headers" | wc -l) public headers"
