#!/bin/sh
# The Debian source package, judged as a sponsor would judge it:
#  - built twice with tools/debian/source_package.sh (dpkg-buildpackage -us
#    -uc from debian/) from one orig tarball (the tree as git tracks it, taken
#    once, so other tests writing into the tree meanwhile change nothing), in
#    folders of different names and at different times, with another time
#    zone, locale, umask, home and number of jobs: every .deb of the two
#    builds is byte for byte the same;
#  - lintian --pedantic --display-info on the .changes (the source and every
#    binary package) says nothing but that the first upload closes no ITP
#    bug, which only filing that bug mends (its number then goes into
#    debian/changelog);
#  - blhc finds no missing hardening flag in the build's log (bind-now too);
#  - the game's and the tour's packages hold what a desktop shows of them
#    (valid desktop entries and AppStream metadata, icons at every size,
#    manual pages), nothing of the engine, and a computed Depends;
#  - the autopkgtests (debian/tests) pass against the packages unpacked into
#    a scratch root, as autopkgtest's null runner runs them against the
#    installed ones.
# Usage: tests/install/debian_source_test.sh [build dir]   (run from the repository root)
fail() { echo "FAIL: $*"; exit 1; }
for tool in dpkg-buildpackage dh lintian blhc git desktop-file-validate appstreamcli; do
  command -v $tool >/dev/null 2>&1 || { echo "SKIP: $tool is missing (tools/install_deps.sh test installs it)"; exit 77; }
done
git rev-parse --git-dir >/dev/null 2>&1 || { echo "SKIP: not a git checkout (the source package is made from one)"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

first="$work/a"
second="$work/the-second-build-in-a-folder-of-another-name"
JOBS=${JOBS:-2} tools/debian/source_package.sh "$first" >"$work/first.log" 2>&1 || { cat "$work/first.log"; fail "the first build failed"; }
sleep 1
(umask 0002; TZ=Pacific/Auckland LC_ALL=C.UTF-8 LANG=C.UTF-8 HOME="$work" JOBS=1 \
  tools/debian/source_package.sh --orig "$first/$(cd "$first" && ls ./*.orig.tar.gz)" "$second") >"$work/second.log" 2>&1 ||
  { cat "$work/second.log"; fail "the second build failed"; }
debs=$(cd "$first" && ls ./*.deb | sed 's,^\./,,')
[ -n "$debs" ] || fail "no .deb was made"
for package in virusflood handheld-engine-tour libhandheld-dev; do
  echo "$debs" | grep -q "^${package}_" || fail "no $package package was made"
done
for deb in $debs; do
  cmp -s "$first/$deb" "$second/$deb" || fail "$deb differs between the two builds"
done
echo "the two builds gave the same $(echo "$debs" | wc -l) packages:"
(cd "$first" && sha256sum $debs)

lintian --pedantic --display-info "$first"/*.changes >"$work/lintian.log" 2>&1
grep -v '^running with root privileges' "$work/lintian.log" | grep -v ': initial-upload-closes-no-bugs ' >"$work/tags.txt" || true
if [ -s "$work/tags.txt" ]; then cat "$work/tags.txt"; fail "lintian has more to say than the missing ITP bug"; fi
grep ': initial-upload-closes-no-bugs ' "$work/lintian.log" | sed 's/^/expected until the ITP bug is filed: /'

blhc --bindnow "$first/build.log" >"$work/blhc.log" 2>&1 || { cat "$work/blhc.log"; fail "blhc finds flags missing"; }
[ ! -s "$work/blhc.log" ] || { cat "$work/blhc.log"; fail "blhc finds flags missing"; }

root="$work/root"
for deb in $debs; do dpkg-deb -x "$first/$deb" "$root"; done

# What a desktop shows of the programs, each in its package: the game and the
# tour in /usr/games, their desktop entries (valid), manual pages, icons at
# every size (the PNG header's width and height, bytes 17..24), the game's
# AppStream metadata (valid); nothing of the engine in either, nothing in
# /usr/bin; Depends computed from what each program links.
game_deb=$(echo "$debs" | grep '^virusflood_'); tour_deb=$(echo "$debs" | grep '^handheld-engine-tour_')
for pair in "$game_deb:virusflood" "$tour_deb:enginetour"; do
  deb=${pair%%:*}; program=${pair#*:}; files=$(dpkg-deb -c "$first/$deb" | awk '{print $6}')
  for f in ./usr/games/$program ./usr/share/applications/$program.desktop ./usr/share/man/man6/$program.6.gz; do
    echo "$files" | grep -qx -- "$f" || fail "$deb lacks ${f#.}"
  done
  for size in 32 48 64 128 256; do
    icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/$program.png"
    echo "$files" | grep -qx -- ".${icon#"$root"}" || fail "$deb lacks the ${size}x${size} icon"
    dims=$(od -An -tu1 -j16 -N8 "$icon" | awk '{ print $3 * 256 + $4 "x" $7 * 256 + $8 }')
    [ "$dims" = "${size}x${size}" ] || fail "the ${size}x${size} icon of $program is $dims"
  done
  echo "$files" | grep -q '^\./usr/bin/' && fail "$deb installs into /usr/bin"
  echo "$files" | grep -qE 'libhandheld|/include/' && fail "$deb carries the engine"
  depends=$(dpkg-deb -f "$first/$deb" Depends)
  for lib in libsdl1.2debian libgif7 libc6; do
    case "$depends" in *"$lib ("*) ;; *) fail "$deb's Depends lacks a computed $lib: $depends" ;; esac
  done
done
grep -q '^License: Expat$' "$root/usr/share/doc/virusflood/copyright" || fail "the copyright file names no licence"
desktop-file-validate "$root"/usr/share/applications/*.desktop || fail "a desktop entry is not valid"
appstreamcli validate --no-net "$root"/usr/share/metainfo/org.virusflood.virusflood.metainfo.xml >"$work/appstream.log" 2>&1 ||
  { cat "$work/appstream.log"; fail "the AppStream metadata is not valid"; }
echo "the programs' packages: both in /usr/games with their entries, pages and icons; Depends computed"
tests=$(sed -n 's/^Tests: //p' debian/tests/control)
for t in $tests; do
  HANDHELD_TEST_ROOT="$root" AUTOPKGTEST_TMP="$work/tmp-$t" sh -c 'mkdir -p "$AUTOPKGTEST_TMP" && debian/tests/'"$t" \
    >"$work/$t.log" 2>&1 || { cat "$work/$t.log"; fail "autopkgtest $t failed"; }
  echo "autopkgtest $t: $(tail -n 1 "$work/$t.log")"
done
echo "PASS: reproducible, lintian- and blhc-clean source package; autopkgtests pass"
