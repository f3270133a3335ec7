#!/bin/sh
# The engine's folders stand in one order (docs/ARCHITECTURE.md): a folder's
# files include headers of their own folder and of folders below it, never of
# one beside or above it. Internal headers (*_impl.h) are included only from
# their own folder (and by the tests, benchmarks, fuzz targets and tools,
# which may look inside). The installed headers (ENGINE_PUBLIC_HEADERS in
# CMakeLists.txt) are exactly the engine headers not named *_impl.h. Public
# headers are included as <handheld/folder/name.h>, internal ones with quotes;
# both forms are read here.
# Usage: tests/project/include_order_test.sh [build dir]   (run from the repository root)

# Folder and level, bottom first; folders of one level do not include each other.
ORDER="base:0 image:1 render:2 text:3 platform:4 stroke:5 save:5 audio:5 assets:5 game:6 tour:6 examples:6"
ENGINE_FOLDERS="base image render text platform stroke save audio"

level() {
  for entry in $ORDER; do
    [ "${entry%%:*}" = "$1" ] && { echo "${entry#*:}"; return; }
  done
  echo -1
}

status=0
fail() { echo "FAIL: $*"; status=1; }

for entry in $ORDER; do
  folder=${entry%%:*}
  own=${entry#*:}
  [ -d "$folder" ] || continue
  for file in "$folder"/*.h "$folder"/*.cpp; do
    [ -f "$file" ] || continue
    for header in $(sed -n -e 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' \
                           -e 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*<handheld\/\([^>]*\)>.*/\1/p' "$file"); do
      case "$header" in */*) target=${header%%/*} ;; *) target=$folder ;; esac
      [ "$target" = "$folder" ] && continue
      other=$(level "$target")
      # Not one of the ordered folders (a generated header, say): not ours to rank.
      [ "$other" = -1 ] && continue
      if [ "$other" -ge "$own" ]; then
        fail "$file includes $header: $target is not below $folder"
      fi
      case "$header" in *_impl.h) fail "$file includes $header, an internal header of $target" ;; esac
    done
  done
done

# Public and internal headers told apart by name, and the installed list agrees.
public=$(sed -n '/^set(ENGINE_PUBLIC_HEADERS/,/)/p' CMakeLists.txt | tr ' ()' '\n\n\n' | grep '\.h$')
[ -n "$public" ] || fail "no ENGINE_PUBLIC_HEADERS in CMakeLists.txt"
for header in $public; do
  [ -f "$header" ] || fail "$header is installed but does not exist"
  case "$header" in *_impl.h) fail "$header is installed but named as an internal header" ;; esac
done
for folder in $ENGINE_FOLDERS; do
  for header in "$folder"/*.h; do
    [ -f "$header" ] || continue
    case "$header" in *_impl.h) continue ;; esac
    printf '%s\n' "$public" | grep -qx "$header" ||
      fail "$header is neither installed (ENGINE_PUBLIC_HEADERS) nor named *_impl.h"
  done
done

[ $status = 0 ] && echo "PASS: every include follows the folder order; public and internal headers are told apart by name"
exit $status
