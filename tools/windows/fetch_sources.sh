#!/bin/sh
# Fetches Debian source packages into a folder of the build, through an apt
# configuration of its own: a deb-src list on the machine's own mirror, with
# lists, cache and state kept in that folder. The machine's apt sources,
# lists and cache are read only for the mirror's address and never changed.
#   tools/windows/fetch_sources.sh <folder> <source package>...
# Each package is unpacked into <folder>/<package>-<version>/; a package
# already unpacked there is not fetched again.
set -e
dir=$1; shift
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
apt="$dir/apt"

# The machine's Debian mirror and release, from its own sources.
mirror=$(sed -n 's/^URIs: *\(http[^ ]*debian\)\/*$/\1/p' /etc/apt/sources.list.d/*.sources 2>/dev/null | head -n 1)
[ -n "$mirror" ] || mirror=$(sed -n 's/^deb  *\(\[[^]]*\] *\)\{0,1\}\(http[^ ]*debian\)\/* .*/\2/p' /etc/apt/sources.list 2>/dev/null | head -n 1)
[ -n "$mirror" ] || mirror=http://deb.debian.org/debian
release=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")

mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial"
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
echo "deb-src [signed-by=$keyring] $mirror $release main" >"$apt/sources.list"
set -- "$@"
opts="-o Dir::Etc::SourceList=$apt/sources.list -o Dir::Etc::SourceParts=/dev/null
  -o Dir::State::Lists=$apt/lists -o Dir::Cache=$apt/cache"
# As root apt downloads as its sandbox user, who may not reach this folder:
# downloading as root here is what apt would fall back to, without its warning.
[ "$(id -u)" = 0 ] && opts="$opts -o APT::Sandbox::User=root"

todo=""
for p in "$@"; do
  ls -d "$dir/$p"-*/ >/dev/null 2>&1 || todo="$todo $p"
done
[ -z "$todo" ] && exit 0
[ -n "$(ls "$apt/lists" | grep Sources)" ] || apt-get $opts -q update
cd "$dir"
for p in $todo; do
  apt-get $opts -q source "$p"
done
