#!/bin/sh
# The one-page cheatsheet of the engine's public calls, made from the public
# headers themselves: every function a header declares at namespace level
# (constexpr and inline ones too), with the comment line(s) right above it
# as its contract, grouped by header in the order CMakeLists.txt lists them
# (ENGINE_PUBLIC_HEADERS). Each header's group opens with the first line of
# its contract paragraph.
#   tools/reference/cheatsheet.sh            print it
#   tools/reference/cheatsheet.sh --write    rewrite docs/CHEATSHEET.md
# tests/project/cheatsheet_test.sh checks that docs/CHEATSHEET.md is what this
# prints and that every call it lists is defined by the engine's library.
set -e
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"

headers=$(sed -n '/^set(ENGINE_PUBLIC_HEADERS/,/)/p' CMakeLists.txt | sed 's/set(ENGINE_PUBLIC_HEADERS//; s/)//' |
  tr ' ' '\n' | grep '\.h$')
[ -n "$headers" ] || { echo "cheatsheet.sh: no ENGINE_PUBLIC_HEADERS in CMakeLists.txt" >&2; exit 1; }

sheet() {
  echo "# The engine's calls on one page"
  echo
  echo "Every public call, grouped by header, with the one-line contract its header gives it. Include"
  echo "\`<handheld/handheld.h>\` for all of them, or the header named above each group. The headers' own"
  echo "contract paragraphs (bounds, failures, ownership) come first in each header and hold for every call"
  echo "in it. Made by \`tools/reference/cheatsheet.sh --write\` from the headers; do not edit by hand."
  for h in $headers; do
    awk -v header="$h" '
      function trim(s) { sub(/^[ \t]+/, "", s); sub(/[ \t]+$/, "", s); return s }
      # The header opens with "// name.h: what it is", perhaps over several
      # lines: its first sentence heads the group.
      NR == 1 { title = $0; sub(/^\/\/ [^:]*: /, "", title); in_title = 1; next }
      in_title && /^\/\/ ./ { line = $0; sub(/^\/\/ /, "", line); title = title " " line; next }
      in_title {
        in_title = 0
        if (match(title, /\. /)) title = substr(title, 1, RSTART)
        printf "\n## `%s`\n\n%s\n\n", header, toupper(substr(title, 1, 1)) substr(title, 2)
      }
      /^#if(def)? _WIN32/ { windows = 1 }
      /^#endif/ { windows = 0 }
      # A declaration that runs over several lines, gathered to its end.
      pending != "" {
        pending = pending " " trim($0)
        if ($0 ~ /[;{]/) { emit(pending); pending = "" }
        next
      }
      /^\/\/ ----------/ { comment = ""; next }
      /^\/\// {
        line = $0
        sub(/^\/\/ ?/, "", line)
        if (after_decl) { comment = ""; after_decl = 0 }
        comment = comment == "" ? line : comment " " line
        next
      }
      # Namespace-level functions: a return type, a name and "(" at the start
      # of the line; records, members, function pointers and macros are not
      # calls. Declarations right under one comment share it.
      /^(constexpr |inline |static )*([A-Za-z_][A-Za-z0-9_:<>,]*[ *&]+)+[a-z_][A-Za-z0-9_]*\(/ &&
          $0 !~ /^(using|namespace|typedef|extern|return|static_assert|#)/ && $0 !~ /^(struct|class|enum)[ A-Za-z0-9_]*[{;:]?$/ {
        if ($0 ~ /[;{]/) emit($0)
        else pending = trim($0)
        next
      }
      { comment = ""; after_decl = 0 }
      function emit(decl,    d, name, text) {
        d = decl
        sub(/[ \t]*\{.*$/, "", d)           # a body, for calls defined in the header
        sub(/[ \t]*;.*$/, "", d)
        gsub(/[ \t]+/, " ", d)
        gsub(/\( /, "(", d)
        while (d ~ /^(constexpr|inline|static) /) sub(/^[a-z]+ /, "", d)
        name = d
        sub(/\(.*$/, "", name)
        sub(/^.*[ *&]/, "", name)
        after_decl = 1
        if (d in seen) return                 # a definition of a call declared above
        seen[d] = 1
        text = comment == "" ? "(no contract line in the header)" : comment
        if (windows) text = "(Windows) " text
        gsub(/\\/, "\\\\\\\\", text)         # a backslash shown as one in Markdown
        printf "- `%s`: %s\n", d, text
      }
    ' "$h"
  done
}

if [ "${1:-}" = --write ]; then
  sheet >docs/CHEATSHEET.md
  echo "wrote docs/CHEATSHEET.md ($(grep -c '^- `' docs/CHEATSHEET.md) calls)"
else
  sheet
fi
