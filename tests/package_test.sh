#!/bin/sh
# The Debian package of the game: build it with CPack from the build tree and
# check that the program, its desktop entry and its icon are in it, and that
# it depends on the runtime libraries.
# Usage: tests/package_test.sh <build dir>   (run from the repository root)
set -e
build="${1:?usage: $0 <build dir>}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$build" && cpack -G DEB -B "$work" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || { echo "no .deb was made"; cat "$work/cpack.log"; exit 1; }
dpkg-deb -c "$deb" >"$work/contents"
for f in ./usr/bin/virusflood ./usr/share/applications/virusflood.desktop \
         ./usr/share/icons/hicolor/64x64/apps/virusflood.png; do
  grep -q " $f\$" "$work/contents" || { echo "missing from the package: $f"; cat "$work/contents"; exit 1; }
done
if grep -q "include/handheld\|libhandheld" "$work/contents"; then echo "the game package carries the engine"; exit 1; fi
depends=$(dpkg-deb -f "$deb" Depends)
case "$depends" in *libsdl1.2debian*) ;; *) echo "Depends lacks SDL: $depends"; exit 1 ;; esac
echo "package test: ok ($(basename "$deb"))"
