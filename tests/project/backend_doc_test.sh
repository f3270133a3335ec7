#!/bin/sh
# docs/ARCHITECTURE.md's "How to add a backend" stays complete: it names each
# backend header (every <folder>/backend_impl.h, and each header the
# backends of one suffix share, such as platform/video_sdl_impl.h) and every
# call and global such a header declares, so a port written from the
# document provides all of them. A call added to a backend header without a
# word in the document fails here.
# Usage: tests/project/backend_doc_test.sh [build dir]   (run from the repository root)
doc=docs/ARCHITECTURE.md
section=$(sed -n '/^## How to add a backend/,/^## /p' "$doc")
[ -n "$section" ] || { echo "FAIL: $doc has no \"How to add a backend\" section"; exit 1; }
suffixes=$(sed -n 's/^set(ENGINE_SUFFIXES \(.*\))$/\1/p' CMakeLists.txt | tr ' ' '|')
[ -n "$suffixes" ] || { echo "FAIL: no ENGINE_SUFFIXES in CMakeLists.txt"; exit 1; }
headers=$(ls base/*.h image/*.h render/*.h text/*.h platform/*.h stroke/*.h save/*.h audio/*.h |
  grep -E "/backend_impl\.h$|_($suffixes)_impl\.h$")
[ -n "$headers" ] || { echo "FAIL: no backend headers found"; exit 1; }
status=0
# The names a header declares at namespace level: each call (the name before
# its first parenthesis) and each global (the name an extern declares).
declared() {
  sed -n -e '/^[A-Za-z]/!d' -e '/^\(namespace\|struct\|using\|constexpr\|#\|}\)/d' \
    -e '/^extern /{s/\[.*//;s/;.*//;s/.*[ *]//;p;d;}' -e 's/(.*//' -e 's/.*[ *&]//p' "$1"
}
for header in $headers; do
  printf '%s\n' "$section" | grep -qF "\`$header\`" || { echo "FAIL: $doc does not name $header"; status=1; }
  names=$(declared "$header")
  [ -n "$names" ] || { echo "FAIL: $header declares nothing this test can read"; status=1; }
  for name in $names; do
    printf '%s\n' "$section" | grep -qF "\`$name\`" ||
      { echo "FAIL: $doc's \"How to add a backend\" does not name $name ($header)"; status=1; }
  done
done
[ $status = 0 ] && echo "PASS: \"How to add a backend\" names every backend header and every call they declare"
exit $status
