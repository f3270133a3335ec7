# wine_folders.sh: the "folders" mode of wine_test.sh, sourced by it once the
# Windows build is made and Xvfb runs. enginetour.exe under Wine, code page
# 1252 (Wine's for an English locale), with the user's application data
# folder (APPDATA) named in Cyrillic and then in Chinese, as a user whose
# name the code page cannot hold:
#  - a page turned with Right is saved: tour.sav and tour.sav.bak appear in
#    <APPDATA>\enginetour\ holding the page the tour is on;
#  - started again, the tour reads that save back: it opens on the saved
#    page, so one more Right saves the page after it;
#  - started with a folder named in Cyrillic (the argument read from the
#    UTF-16 command line), the Pictures page lists that folder's files as it
#    lists the same files in a folder of an ASCII name.
acp=$(wine reg query 'HKLM\System\CurrentControlSet\Control\Nls\CodePage' /v ACP 2>/dev/null | tr -d '\r' |
  awk '$1 == "ACP" { print $3 }')
[ "$acp" = 1252 ] || fail "Wine's code page is ${acp:-unknown}, not 1252: the folders below would fit it"

# The page byte of tour.sav (after the 4-byte magic and the 2-byte version).
saved_page() { od -An -tu1 -j6 -N1 "$1" 2>/dev/null | tr -d ' '; }

# Start the tour with APPDATA at the Windows folder $1, press Right once,
# and end it with the close box's request. Wine gives every process it starts
# from Unix the prefix's own APPDATA: the variable is set in a Windows command
# shell (UTF-16 there, as Windows keeps it), which starts the tour.
tour=$(winepath -w "$win/enginetour.exe" 2>/dev/null | tr -d '\r')
tour_turn_page() {
  wine cmd /c "set APPDATA=$1&& $tour" >"$work/tour_out.txt" 2>&1 &
  pid=$!
  window_find '^enginetour$' 200
  [ -n "$wid" ] || fail "no window named enginetour"
  sleep 1
  xdotool mousemove --window "$wid" 120 150
  sleep 0.3
  xdotool key --delay 50 Right
  sleep 1
  "$closer" "$wid" || fail "could not send the close request"
  program_ends 100 "the close request did not end the tour"
  wineserver -w
}

for folder in 'C:\users\Роаминг\Юля' 'C:\users\用户\应用数据'; do
  unix=$(winepath -u "$folder" 2>/dev/null | tr -d '\r')
  [ -n "$unix" ] || fail "winepath gives no Unix path for $folder"
  rm -rf "$unix"
  mkdir -p "$unix"
  tour_turn_page "$folder"
  for name in tour.sav tour.sav.bak; do
    [ -f "$unix/enginetour/$name" ] || fail "APPDATA=$folder: no $name in $unix/enginetour ($(ls -A "$unix" "$unix/enginetour" 2>&1 | tr '\n' ' '))"
  done
  first=$(saved_page "$unix/enginetour/tour.sav")
  [ "$first" = 1 ] || fail "APPDATA=$folder: the save holds page ${first:-none}, not 1 (Right from the first page)"
  tour_turn_page "$folder"
  second=$(saved_page "$unix/enginetour/tour.sav")
  [ "$second" = 2 ] || fail "APPDATA=$folder: started again and turned, the save holds page ${second:-none}, not 2: the save was not read back"
  echo "APPDATA=$folder: tour.sav and tour.sav.bak written, read back at the next start"
  rm -rf "$unix"
done
# The Pictures page's file list (ScreenBuffer 6..125 x 166..290) of the tour
# started with the Windows folder $1, grabbed into $work/$2.ppm.
list_grab() {
  wine cmd /c "$tour $1" >"$work/tour_out.txt" 2>&1 &
  pid=$!
  window_find '^enginetour$' 200
  [ -n "$wid" ] || fail "no window named enginetour"
  xdotool mousemove --window "$wid" 200 60
  sleep 2
  "$frames" grab "$wid" "$work/$2.ppm" || fail "no grab of the tour"
  "$closer" "$wid" || fail "could not send the close request"
  program_ends 100 "the close request did not end the tour"
  wineserver -w
}
for folder in 'C:\users\pictures' 'C:\users\Картинки'; do
  unix=$(winepath -u "$folder" 2>/dev/null | tr -d '\r')
  rm -rf "$unix"
  mkdir -p "$unix"
  cp "$root"/tour/assets/*.gif "$unix/"
done
list_grab 'C:\users\pictures' ascii
list_grab 'C:\users\Картинки' cyrillic
list_grab 'C:\users\missing' missing
"$frames" differ "$work/ascii.ppm" "$work/missing.ppm" 6 166 125 290 ||
  fail "the list of C:\users\pictures looks as the note on a missing folder"
"$frames" differ "$work/ascii.ppm" "$work/cyrillic.ppm" 6 166 125 290 &&
  fail "the tour started with C:\users\Картинки does not list its files as it lists the same files elsewhere"
echo "enginetour.exe C:\users\Картинки: the folder's files listed"
rm -rf "$(winepath -u 'C:\users\pictures' | tr -d '\r')" "$(winepath -u 'C:\users\Картинки' | tr -d '\r')"
echo "PASS"
