#!/bin/sh
# The Windows release from a finished build (tools/windows/build.sh runs it):
#   tools/windows/release.sh <build-win> <.cache/windows> <host triplet>
# build-win/virusflood-windows.zip holds
#   virusflood.exe, enginetour.exe   the stripped programs
#   readme.txt                       both programs, their keys, where saves go
#                                    (tools/windows/how_to_play.txt)
#   licence.txt                      the project's licence (LICENSE)
#   licences\                        every library's licence or notice
#                                    (docs/licences/), the relinking note and
#                                    sources.txt: each library's exact source
#                                    package and where to get it
#   source\                          SDL 1.2's complete source as built: Debian's
#                                    source package (.dsc, original and Debian
#                                    archives)
#   relink\                          the programs' own objects and the other
#                                    libraries, to link them again with an SDL
#                                    built from changed sources (relink.txt)
# SDL is linked statically (so each program is one .exe needing only system
# DLLs); the LGPL's terms for that are met by the relink folder and the source.
# With Debian's nsis (makensis) it also builds the installer
# build-win/virusflood-<version>-setup.exe (tools/windows/installer.nsi) from
# the same files, less source\ and relink\, which stay in the zip published
# beside it. Each is made again only when one of its inputs changed.
set -e
out=$1 deps=$2 host=$3
root=$(cd "$(dirname "$0")/../.." && pwd)
[ -n "$host" ] || { echo "usage: $0 <build-win> <.cache/windows> <host triplet>" >&2; exit 2; }
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$out/CMakeCache.txt")
zip="$out/virusflood-windows.zip"
setup="$out/virusflood-$version-setup.exe"

# Everything the release is made of; the zip is made again when one is newer.
inputs="$out/virusflood.exe $out/enginetour.exe $root/tools/windows/how_to_play.txt $root/LICENSE
  $root/docs/licences/*.txt $root/tools/windows/release.sh $root/tools/windows/installer.nsi"
stale() {
  [ -f "$1" ] || return 0
  for f in $inputs; do [ "$f" -nt "$1" ] && return 0; done
  return 1
}

# A text file as Windows' editors want it: CRLF line ends.
crlf() { sed 's/\r*$/\r/' "$1" >"$2"; }

# The source package of a library: its .dsc in the fetched sources.
dsc() { ls "$deps/src/$1"_*.dsc | head -n 1; }
dsc_version() { sed -n 's/^Version: //p' "$(dsc "$1")"; }

# sources.txt: each library's source package, as built, and where it is kept.
sources_write() {
  {
    echo "Where the sources are"
    echo "====================="
    echo
    echo "Virus Flood $version: the project's own source (MIT licence), from the"
    echo "repository this release was built from."
    echo
    echo "The programs contain these libraries, built from Debian 12's source packages"
    echo "with mingw-w64 (x86_64):"
    echo
    for entry in "libsdl1.2 SDL 1.2, GNU LGPL 2.1: its complete source is also in the source folder of the release zip (virusflood-windows.zip)" \
                 "giflib giflib, MIT licence" "libpng1.6 libpng, PNG Reference Library License 2" \
                 "zlib zlib, zlib licence"; do
      set -- $entry
      package=$1
      shift
      v=$(dsc_version "$package")
      echo "- $*."
      echo "  Debian source package $package, version $v:"
      echo "  https://snapshot.debian.org/package/$package/$(echo "$v" | sed 's/:/%3A/')/"
    done
    echo
    echo "The libraries' own home pages: https://www.libsdl.org/ (SDL),"
    echo "https://giflib.sourceforge.net/ (giflib), http://www.libpng.org/pub/png/libpng.html"
    echo "(libpng), https://zlib.net/ (zlib)."
  } >"$1"
}

if stale "$zip"; then
  rel="$out/release"
  rm -rf "$rel" "$zip"
  mkdir -p "$rel/licences" "$rel/source" "$rel/relink/virusflood" "$rel/relink/enginetour"
  $host-strip -o "$rel/virusflood.exe" "$out/virusflood.exe"
  $host-strip -o "$rel/enginetour.exe" "$out/enginetour.exe"
  crlf "$root/tools/windows/how_to_play.txt" "$rel/readme.txt"
  crlf "$root/LICENSE" "$rel/licence.txt"
  # Every notice but the browser runtime's, which the Windows programs do not carry.
  for f in "$root"/docs/licences/*.txt; do
    [ "$(basename "$f")" = emscripten.txt ] || crlf "$f" "$rel/licences/$(basename "$f")"
  done
  sources_write "$out/sources.txt"
  crlf "$out/sources.txt" "$rel/licences/sources.txt"
  # SDL's source package as fetched: the .dsc and the archives it names.
  d=$(dsc libsdl1.2)
  cp "$d" "$rel/source/"
  for f in $(sed -n '/^Files:/,/^[^ ]/s/^ [0-9a-f]* [0-9]* //p' "$d"); do cp "$deps/src/$f" "$rel/source/"; done
  # The objects each program is linked from (its main and its resources in
  # objects.a), the engine and the libraries other than SDL.
  cp "$out/CMakeFiles/virusflood.dir/objects.a" "$out/libgame.a" "$out/libgame_assets.a" "$rel/relink/virusflood/"
  cp "$out/tour/CMakeFiles/enginetour.dir/objects.a" "$out/tour/libtour.a" "$rel/relink/enginetour/"
  cp "$out/libhandheld.a" "$deps/prefix/lib/libgif.a" "$deps/prefix/lib/libpng.a" "$deps/prefix/lib/libz.a" \
    "$rel/relink/"
  crlf "$root/docs/licences/relinking.txt" "$rel/relink/relink.txt"
  (cd "$rel" && zip -q -9 -r "$zip" .)
fi

if command -v makensis >/dev/null 2>&1; then
  if stale "$setup"; then
    rm -f "$setup"
    makensis -V2 -DVERSION="$version" -DRELEASE="$out/release" -DOUTFILE="$setup" \
      "$root/tools/windows/installer.nsi" >"$out/installer.log" 2>&1 ||
      { cat "$out/installer.log"; echo "the installer did not build: see $out/installer.log"; exit 1; }
  fi
  echo "built $setup"
else
  echo "no installer: makensis is missing (Debian's nsis package, tools/install_deps.sh windows installs it)"
fi
