#!/bin/sh
# The engine tour is written as an outside game would be: every engine header
# it includes is one of the public headers (ENGINE_PUBLIC_HEADERS in
# CMakeLists.txt, the ones installed under include/handheld/), included as
# <handheld/...> (or the whole engine as <handheld/handheld.h>); its own
# headers are under tour/, included with quotes.
# Usage: tests/tour/tour_headers_test.sh [build dir]   (run from the repository root)
public=$(sed -n '/^set(ENGINE_PUBLIC_HEADERS/,/)/p' CMakeLists.txt | tr ' ()' '\n\n\n' | grep '\.h$')
[ -n "$public" ] || { echo "FAIL: no ENGINE_PUBLIC_HEADERS in CMakeLists.txt"; exit 1; }
status=0
for file in tour/*.cpp tour/*.h; do
  for header in $(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file"); do
    case "$header" in tour/*) continue ;; esac
    echo "FAIL: $file includes \"$header\": engine headers are included as <handheld/...>"
    status=1
  done
  for header in $(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*<handheld\/\([^>]*\)>.*/\1/p' "$file"); do
    [ "$header" = handheld.h ] && continue
    if ! printf '%s\n' "$public" | grep -qx "$header"; then
      echo "FAIL: $file includes <handheld/$header>, which is not a public engine header"
      status=1
    fi
  done
done
[ $status = 0 ] && echo "PASS: the tour includes public engine headers only"
exit $status
