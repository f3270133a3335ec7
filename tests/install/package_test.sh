#!/bin/sh
# The Debian package of the game, judged as Debian judges packages: build it
# with CPack from the build tree, run lintian on it (any error or warning
# fails), unpack it into a scratch root and check its layout (both programs
# in /usr/games, their desktop entries, manual pages, icons at every size,
# the AppStream metadata, copyright and changelog), validate the desktop
# entries and the metadata with their own tools, and check that Depends was
# computed from what the programs link.
# Usage: tests/install/package_test.sh <build dir>   (run from the repository root)
set -e
build="${1:?usage: $0 <build dir>}"
for tool in lintian desktop-file-validate appstreamcli dpkg-shlibdeps; do
  command -v "$tool" >/dev/null 2>&1 || { echo "$tool is missing (tools/install_deps.sh test installs it)"; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$build" && cpack -G DEB -B "$work" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || { echo "no .deb was made"; cat "$work/cpack.log"; exit 1; }

# lintian prints one line per tag, "E: ", "W: ", "I: "...; --fail-on makes
# errors and warnings its exit status.
if ! lintian --fail-on error,warning --display-info "$deb" >"$work/lintian.log" 2>&1; then
  echo "lintian rejects $(basename "$deb"):"; cat "$work/lintian.log"; exit 1
fi
grep '^I: ' "$work/lintian.log" || true

root="$work/root"
dpkg-deb -x "$deb" "$root"
for f in usr/games/virusflood usr/games/enginetour \
         usr/share/applications/virusflood.desktop usr/share/applications/enginetour.desktop \
         usr/share/man/man6/virusflood.6.gz usr/share/man/man6/enginetour.6.gz \
         usr/share/metainfo/org.virusflood.virusflood.metainfo.xml \
         usr/share/doc/virusflood/copyright usr/share/doc/virusflood/changelog.Debian.gz; do
  [ -e "$root/$f" ] || { echo "missing from the package: /$f"; find "$root" -type f; exit 1; }
done
for size in 32 48 64 128 256; do
  for program in virusflood enginetour; do
    icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/$program.png"
    [ -e "$icon" ] || { echo "missing from the package: the ${size}x${size} icon of $program"; exit 1; }
    # The PNG header's width and height (bytes 17..24, big-endian).
    dims=$(od -An -tu1 -j16 -N8 "$icon" | awk '{ print $3 * 256 + $4 "x" $7 * 256 + $8 }')
    [ "$dims" = "${size}x${size}" ] || { echo "the ${size}x${size} icon of $program is $dims"; exit 1; }
  done
done
[ ! -e "$root/usr/bin" ] || { echo "the package installs into /usr/bin"; exit 1; }
if find "$root" -name 'libhandheld*' -o -path '*/include/*' | grep -q .; then echo "the game package carries the engine"; exit 1; fi
grep -q '^License: MIT$' "$root/usr/share/doc/virusflood/copyright" || { echo "the copyright file names no MIT licence"; exit 1; }

desktop-file-validate "$root"/usr/share/applications/*.desktop
appstreamcli validate --no-net "$root"/usr/share/metainfo/org.virusflood.virusflood.metainfo.xml >"$work/appstream.log" 2>&1 \
  || { cat "$work/appstream.log"; exit 1; }

# Depends comes from dpkg-shlibdeps: versioned entries for the libraries the programs link.
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl1.2debian libgif7 libx11-6 libc6; do
  case "$depends" in *"$lib ("*|*"$lib,"*|*"$lib") ;; *) echo "Depends lacks $lib: $depends"; exit 1 ;; esac
done
case "$depends" in *"libsdl1.2debian (>="*) ;; *) echo "Depends was not computed: $depends"; exit 1 ;; esac
echo "package test: ok ($(basename "$deb"), Depends: $depends)"
