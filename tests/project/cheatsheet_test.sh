#!/bin/sh
# The cheatsheet (docs/CHEATSHEET.md) lists every public call and no removed
# one: it is exactly what tools/reference/cheatsheet.sh makes of the public
# headers today, and every call it lists that a header does not define
# inline is defined by the engine's library (so a declaration left behind by
# a removed call fails here too). Calls only Windows has are not looked for.
# Usage: tests/project/cheatsheet_test.sh [build dir]   (run from the repository root)
build=${1:-build-test}
fail() { echo "FAIL: $*"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

tools/reference/cheatsheet.sh >"$work/sheet.md" || fail "tools/reference/cheatsheet.sh failed"
diff -u docs/CHEATSHEET.md "$work/sheet.md" >"$work/diff.txt" ||
  { head -40 "$work/diff.txt"; fail "docs/CHEATSHEET.md is stale: run tools/reference/cheatsheet.sh --write"; }

lib="$build/libhandheld.a"
[ -f "$lib" ] || { echo "SKIP: no $lib to hold the calls against (build it first)"; exit 77; }
command -v nm >/dev/null 2>&1 || { echo "SKIP: no nm"; exit 77; }
nm -C --defined-only "$lib" 2>/dev/null | sed -n 's/^[0-9a-f]* [TW] handheld::\([A-Za-z0-9_]*\)(.*/\1/p' | sort -u >"$work/defined.txt"
[ -s "$work/defined.txt" ] || fail "no handheld:: functions found in $lib"
headers=$(sed -n '/^set(ENGINE_PUBLIC_HEADERS/,/)/p' CMakeLists.txt | sed 's/set(ENGINE_PUBLIC_HEADERS//; s/)//' |
  tr ' ' '\n' | grep '\.h$')
missing=""
grep '^- `' "$work/sheet.md" | grep -v '`: (Windows)' | sed 's/^- `//; s/(.*//; s/.*[ *&]//' | sort -u >"$work/listed.txt"
[ "$(wc -l <"$work/listed.txt")" -gt 0 ] || fail "the cheatsheet lists no calls"
while read -r name; do
  grep -qx "$name" "$work/defined.txt" && continue
  # A call the header defines itself (inline or constexpr) is not in the library.
  # shellcheck disable=SC2086
  grep -Eq "^(constexpr|inline)( [A-Za-z0-9_:<>,*&]+)+ ?[*&]*$name\(.*\{" $headers && continue
  # shellcheck disable=SC2086
  grep -Eq "^(constexpr|inline)( [A-Za-z0-9_:<>,*&]+)+ ?[*&]*$name\(" $headers &&
    sed -n "/^\/\/ Definitions/,\$p" $headers | grep -Eq "[ *&]$name\(.*\{" && continue
  missing="$missing $name"
done <"$work/listed.txt"
[ -z "$missing" ] || fail "listed and declared but not defined by $lib:$missing"
echo "PASS: docs/CHEATSHEET.md lists the $(wc -l <"$work/listed.txt") public calls, each defined"
