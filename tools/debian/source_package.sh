#!/bin/sh
# The Debian source package and the binary packages built from it, as a
# sponsor would build them:
#   tools/debian/source_package.sh [--orig <tarball>] <output folder>
# packs the tree (the files git tracks, as they are in the working tree: no
# build folders, no .cache) without debian/ into
# virusflood_<version>.orig.tar.gz, with every file's time, owner and order
# fixed so the same tree gives the same bytes (or, with --orig, takes that
# tarball as it is: a second build of the same source),
# unpacks it into <output folder>/virusflood-<version>/ with debian/ added,
# and runs `dpkg-buildpackage -us -uc` there. The .dsc, .changes, .buildinfo
# and the .debs land in <output folder>; the build's log in
# <output folder>/build.log. SOURCE_DATE_EPOCH is the changelog's date, as
# dpkg-buildpackage sets it.
set -e
root=$(cd "$(dirname "$0")/../.." && pwd)
orig=""
if [ "${1:-}" = --orig ]; then orig=$(cd "$(dirname "$2")" && pwd)/$(basename "$2"); shift 2; fi
out=${1:?usage: $0 [--orig <tarball>] <output folder>}
mkdir -p "$out"
out=$(cd "$out" && pwd)
cd "$root"
for tool in dpkg-buildpackage dh git; do
  command -v $tool >/dev/null 2>&1 || { echo "source_package.sh: $tool is missing (dpkg-dev, debhelper, git)" >&2; exit 1; }
done
version=$(dpkg-parsechangelog -l debian/changelog -S Version)
upstream=${version%-*}
epoch=$(dpkg-parsechangelog -l debian/changelog -S Timestamp)
tree="$out/virusflood-$upstream"
rm -rf "$tree" "$out"/virusflood_* "$out"/*.deb
if [ -n "$orig" ]; then
  [ -f "$orig" ] || { echo "source_package.sh: no $orig" >&2; exit 1; }
  cp "$orig" "$out/virusflood_$upstream.orig.tar.gz"
else
  # The files git tracks; tar's own order, times and owners fixed.
  git ls-files -z --cached | tr '\0' '\n' | grep -v '^debian/' |
    while read -r f; do [ -f "$f" ] && printf '%s\n' "$f"; done | LC_ALL=C sort >"$out/files.txt"
  tar --create --no-recursion --files-from="$out/files.txt" --transform "s,^,virusflood-$upstream/," \
    --sort=name --mtime="@$epoch" --owner=0 --group=0 --numeric-owner --mode=go-w --format=gnu |
    gzip -9n >"$out/virusflood_$upstream.orig.tar.gz"
  rm "$out/files.txt"
fi
mkdir -p "$tree"
tar -xzf "$out/virusflood_$upstream.orig.tar.gz" -C "$out"
cp -r debian "$tree/debian"
echo "building the source and binary packages in $tree (log: $out/build.log)..."
(cd "$tree" && dpkg-buildpackage -us -uc -J"${JOBS:-2}") >"$out/build.log" 2>&1 ||
  { tail -40 "$out/build.log"; echo "dpkg-buildpackage failed (whole log: $out/build.log)" >&2; exit 1; }
ls "$out"/*.changes "$out"/*.deb
