# wine_vdesktop.sh: the "vdesktop" mode of wine_test.sh, sourced by it once
# the Windows build is made and Xvfb runs. virusflood.exe in Wine's own
# virtual desktop (explorer /desktop, 1024 x 768), where Wine draws the
# frames and no window manager takes part:
#  - F11 makes the window cover the whole desktop: the rules screen is shown
#    at scale 2, centred on black, pixel for pixel as rendered headless;
#  - the caption's maximise button (Wine's, at the window's top right) shows
#    it the same way inside the maximised window, at scale 2 below the caption.
desk_grab() { "$frames" grab "$desk" "$work/$1.ppm" || fail "no grab of the virtual desktop"; }
# The rules screen at the largest whole scale centred in the grab $1, or in
# its part below row $2.
# The grabs are 1024 x 768 PPM files with game_frames' own header.
HEADER=$(printf 'P6\n1024 768\n255\n' | wc -c)
rules_scaled() {
  if [ -n "${2:-}" ]; then
    { printf 'P6\n1024 %d\n255\n' $((768 - $2)); tail -c +$((HEADER + $2 * 1024 * 3 + 1)) "$work/$1.ppm"; } \
      >"$work/$1_below.ppm"
    mv "$work/$1_below.ppm" "$work/$1.ppm"
  fi
  "$frames" unscale "$work/$1.ppm" "$work/$1_screen.ppm" &&
    "$frames" check-rules-file "$work/$1_screen.ppm" >"$work/check.txt" 2>&1
}
# The first row of the grab $1 whose leftmost pixel is black (0 when none in the top 64).
first_black_row() {
  for y in $(seq 0 63); do
    [ "$(od -An -tu1 -j $((HEADER + y * 1024 * 3)) -N3 "$work/$1.ppm" | tr -s ' ')" = " 0 0 0" ] && { echo "$y"; return; }
  done
  echo 0
}

wine_game_forget  # an earlier mode's run may have left the window doubled
wine explorer /desktop=vdesktop,1024x768 "$win/virusflood.exe" >"$work/out.txt" 2>&1 &
pid=$!
window_find '^vdesktop' 200
desk=$wid
[ -n "$desk" ] || fail "no virtual desktop window"
xdotool mousemove --window "$desk" 500 400
sleep 6  # the rules type themselves out

xdotool key --delay 50 F11
ok=""
for i in $(seq 1 20); do desk_grab whole; rules_scaled whole && ok=1 && break; sleep 0.25; done
[ -n "$ok" ] || fail "F11: the rules are not shown at a whole scale on the whole desktop: $(tail -n 1 "$work/check.txt")"
echo "F11 in Wine's virtual desktop: the whole desktop, the rules at scale 2, centred"
xdotool key --delay 50 F11
sleep 1.5

# Wine puts the first window at the desktop's top left: the maximise button
# is the middle one of the three at the right end of its caption.
xdotool mousemove --window "$desk" 216 12
sleep 0.2
xdotool click 1
sleep 1.5
desk_grab maximised
# The caption's height: the first row from the top that is black at the left edge.
caption=$(first_black_row maximised)
[ "$caption" -gt 0 ] || fail "the maximise button left no black margin: the window was not maximised"
rules_scaled maximised "$caption" ||
  fail "maximised: the rules are not shown at a whole scale below the caption: $(tail -n 1 "$work/check.txt")"
echo "maximised in Wine's virtual desktop: the rules at a whole scale, centred below the caption ($caption px)"
kill "$pid" 2>/dev/null
echo "PASS"
