# wine_install.sh: the "install" mode of wine_test.sh, sourced by it once the
# Windows build is made and Xvfb runs. The installer as a user runs it:
#  - a silent install (/S) for this user alone puts both programs, the
#    readme, the licences and the uninstaller in
#    %LOCALAPPDATA%\Programs\Virus Flood, the Start-menu entries in the
#    user's own menu and the uninstaller under "Apps" (the user's Uninstall key);
#  - the game starts from the installed folder (its window opens at 240 x
#    320 and closes with status 0), the tour answers --version there;
#  - a silent uninstall removes every installed file, the entries and the
#    key, and leaves the saves in %APPDATA%.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$win/CMakeCache.txt")
setup="$win/virusflood-$version-setup.exe"
need_tools makensis
[ -f "$setup" ] || fail "no installer at $setup"

key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\VirusFlood'
# cmd's echo quotes a path with a space in it: the quotes go with the line end.
unix_of() { winepath -u "$(wine cmd /c echo "$1" 2>/dev/null | tr -d '\r"')" 2>/dev/null | tr -d '\r'; }
dir=$(unix_of '%LOCALAPPDATA%\Programs\Virus Flood')
menu=$(unix_of '%APPDATA%\Microsoft\Windows\Start Menu\Programs\Virus Flood')
saves=$(unix_of '%APPDATA%\enginetour')
[ -n "$dir" ] && [ -n "$menu" ] && [ -n "$saves" ] || fail "Wine names no user folders"
rm -rf "$dir" "$menu"

wine "$setup" /S || fail "the silent install ended with status $?"
wineserver -w
installed="virusflood.exe enginetour.exe readme.txt licence.txt uninstall.exe licences/LGPL-2.1.txt
  licences/SDL-1.2.txt licences/giflib.txt licences/libpng.txt licences/zlib.txt licences/sources.txt"
for f in $installed; do [ -f "$dir/$f" ] || fail "not installed: $f (in $dir: $(ls -A "$dir" 2>&1 | tr '\n' ' '))"; done
for f in "Virus Flood.lnk" "Virus Flood engine tour.lnk"; do [ -f "$menu/$f" ] || fail "no Start-menu entry $f"; done
wine reg query "$key" /v UninstallString >"$work/key.txt" 2>&1 || fail "no uninstall entry: $(cat "$work/key.txt")"
echo "installed for the user: $(cd "$dir" && find . -type f | wc -l) files, Start-menu entries, an uninstall entry"

wine "$dir/virusflood.exe" >"$work/out.txt" 2>&1 &
pid=$!
window_find '^virusflood$' 200
[ -n "$wid" ] || fail "the installed game opened no window"
wait_size() {
  for i in $(seq 1 50); do
    [ "$(xwininfo -id "$wid" | sed -n 's/.*Width: *\([0-9]*\).*/\1/p; s/.*Height: *\([0-9]*\).*/\1/p' | paste -sd x)" = "$1" ] &&
      return 0
    sleep 0.1
  done
  return 1
}
wait_size 240x320 || fail "the installed game's window did not shrink to 240x320"
"$closer" "$wid" || fail "could not send the close request"
program_ends 100 "the installed game did not end on the close request"
(unset DISPLAY; wine "$dir/enginetour.exe" --version) >"$work/version.txt" 2>&1 </dev/null ||
  fail "the installed enginetour.exe --version: status $?"
grep -q "enginetour (Virus Flood) $version" "$work/version.txt" || fail "the installed tour printed: $(cat "$work/version.txt")"
echo "the installed programs start from $dir"

mkdir -p "$saves"
printf 'kept' >"$saves/tour.sav"
wine "$dir/uninstall.exe" /S || fail "the silent uninstall ended with status $?"
# The uninstaller runs on from a copy of itself: wait for every Wine process.
wineserver -w
sleep 1
wineserver -w
[ ! -e "$dir" ] || fail "left after the uninstall: $(cd "$dir" && find . | tr '\n' ' ')"
[ ! -e "$menu" ] || fail "the Start-menu folder is left: $(ls -A "$menu" | tr '\n' ' ')"
wine reg query "$key" >/dev/null 2>&1 && fail "the uninstall entry is left"
[ "$(cat "$saves/tour.sav" 2>/dev/null)" = kept ] || fail "the uninstall removed the saves"
rm -rf "$saves"
echo "uninstalled: every installed file, the entries and the key gone, the saves kept"
echo "PASS"
