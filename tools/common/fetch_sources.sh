#!/bin/sh
# Fetches Debian source packages (the libraries the browser and the Windows
# builds compile themselves) into a build folder through a private apt
# configuration (its own deb-src list, package lists and state under the
# folder), leaving the machine's own apt sources alone. The mirror is the one
# the machine's apt sources name for the release.
# Usage: tools/common/fetch_sources.sh <dir> <source package>...
# Each package ends up unpacked in <dir>/<package>-<upstream version>/; the
# path of each is printed, one a line.
set -e
dir=$1; shift
[ -n "$dir" ] && [ $# -gt 0 ] || { echo "usage: $0 <dir> <package>..." >&2; exit 2; }
release=bookworm
mkdir -p "$dir/apt/lists/partial" "$dir/apt/state" "$dir/apt/cache/archives/partial"
dir=$(cd "$dir" && pwd)

# The machine's mirror: the first URI given for the release, in either format.
mirror=$(cat /etc/apt/sources.list.d/*.sources 2>/dev/null | awk -v r="$release" '
  /^URIs:/ { uri = $2 } /^Suites:/ { for (i = 2; i <= NF; i++) if ($i == r) { print uri; exit } }')
if [ -z "$mirror" ]; then
  mirror=$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
    awk -v r="$release" '$1 == "deb" && $3 == r { print $2; exit }')
fi
[ -n "$mirror" ] || mirror=http://deb.debian.org/debian
echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror $release main" >"$dir/apt/sources.list"

# As root apt downloads as its sandbox user, who may not reach this folder:
# downloading as root here is what apt would fall back to, without its warning.
sandbox=""
[ "$(id -u)" = 0 ] && sandbox="-o APT::Sandbox::User=root"
apt_private() {
  apt-get -q $sandbox -o Dir::Etc::SourceList="$dir/apt/sources.list" -o Dir::Etc::SourceParts=/dev/null \
    -o Dir::State::Lists="$dir/apt/lists" -o Dir::State::Status="$dir/apt/state/status" \
    -o Dir::Cache="$dir/apt/cache" -o Debug::NoLocking=1 "$@"
}
touch "$dir/apt/state/status"
[ -n "$(ls "$dir/apt/lists" | grep Sources)" ] || apt_private update >"$dir/apt/update.log" 2>&1 ||
  { cat "$dir/apt/update.log" >&2; exit 1; }

cd "$dir"
for p in "$@"; do
  found=$(ls -d "$p"-[0-9]*/ 2>/dev/null | head -n 1)
  if [ -z "$found" ]; then
    apt_private source --download-only "$p/$release" >"$p.fetch.log" 2>&1 || { cat "$p.fetch.log" >&2; exit 1; }
    dpkg-source -x --no-check "$(ls "$p"_*.dsc | head -n 1)" >>"$p.fetch.log" 2>&1 || { cat "$p.fetch.log" >&2; exit 1; }
    found=$(ls -d "$p"-[0-9]*/ | head -n 1)
  fi
  echo "$dir/${found%/}"
done
