#!/bin/sh
# The API reference: Doxygen over the public headers (tools/reference/Doxyfile).
#   tools/reference/reference.sh [output folder]   (default build/docs; HTML in <folder>/html)
# Fails, printing them, when Doxygen warns (a comment it cannot read, a
# reference to nothing), so the reference stays clean as the headers change.
set -e
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
out=${1:-build/docs}
command -v doxygen >/dev/null 2>&1 || { echo "reference.sh: doxygen is missing (Debian's doxygen package)" >&2; exit 1; }
mkdir -p "$out"
out=$(cd "$out" && pwd)
HANDHELD_DOCS_OUT="$out"
HANDHELD_DOCS_INPUT=$(sed -n '/^set(ENGINE_PUBLIC_HEADERS/,/)/p' CMakeLists.txt | sed 's/set(ENGINE_PUBLIC_HEADERS//; s/)//' |
  tr ' ' '\n' | grep '\.h$' | tr '\n' ' ')
HANDHELD_DOCS_VERSION=$(sed -n 's/^project([a-z]* VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
export HANDHELD_DOCS_OUT HANDHELD_DOCS_INPUT HANDHELD_DOCS_VERSION
rm -f "$out/warnings.txt"
doxygen tools/reference/Doxyfile
if [ -s "$out/warnings.txt" ]; then
  cat "$out/warnings.txt" >&2
  echo "reference.sh: Doxygen warned $(wc -l <"$out/warnings.txt") times (above)" >&2
  exit 1
fi
echo "wrote $out/html/index.html"
