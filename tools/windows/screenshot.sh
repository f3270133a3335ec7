#!/bin/sh
# The picture of the Windows build for the README, as a Windows user sees it:
#   tools/windows/screenshot.sh [native build dir] [output png]
# runs build-win/virusflood.exe (tools/windows/build.sh builds it) under Wine
# in a real window under Xvfb, passes the rules, makes a move and grabs the
# window with its frame into docs/screen_windows_wine.png.
#
# A private Wine prefix (build-win/wine-shot, apart from the tests' one) is set
# up for the picture: Wine draws the window frame itself (no window manager
# runs), and Wine's own fonts from Debian's fonts-wine package are linked into
# its Fonts folder. Debian's Wine does not look in /usr/share/wine/fonts by
# itself, and without Marlett, the symbol font of the caption buttons, the
# minimize, maximize and close boxes show as the letters "0 1 r".
root=$(cd "$(dirname "$0")/../.." && pwd)
native=${1:-build-test}
out=${2:-$root/docs/screen_windows_wine.png}
win="$root/build-win"
cd "$root"
. "$root/tests/tools/xvfb_common.sh"
need_tools wine wineserver Xvfb xdotool xwininfo
frames="$native/game_frames"
need_programs "$win/virusflood.exe" "$frames"
[ -f /usr/share/wine/fonts/marlett.ttf ] || fail "no /usr/share/wine/fonts/marlett.ttf (Debian package fonts-wine)"

WINEPREFIX="$win/wine-shot"
WINEDEBUG=-all
export WINEPREFIX WINEDEBUG

work=$(mktemp -d)
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  wineserver -k 2>/dev/null
  xvfb_stop
  rm -rf "$work"
}
trap cleanup EXIT
xvfb_start "FAIL: "

if [ ! -d "$WINEPREFIX/drive_c/windows" ]; then
  wineboot -i >/dev/null 2>&1
  wineserver -w
fi
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
for f in /usr/share/wine/fonts/*.ttf; do
  ln -sf "$f" "$WINEPREFIX/drive_c/windows/Fonts/$(basename "$f")"
done
wineserver -w

wine "$win/virusflood.exe" >"$work/out.txt" 2>&1 &
pid=$!
window_find '^virusflood$' 200
[ -n "$wid" ] || fail "no window named virusflood"
sleep 6  # the rules have typed themselves out: one click leaves them
# Leave the rules, then a colour button makes a move (as tests/tools/game_moves.sh does).
# The X window holds the frame Wine draws: the client area sits inside its border and under its caption.
size=$(xwininfo -id "$wid" | sed -n 's/.*Width: *\([0-9]*\).*/\1/p; s/.*Height: *\([0-9]*\).*/\1/p' | paste -sd ' ')
border=$(( (${size% *} - 240) / 2 ))
caption=$(( ${size#* } - 320 - border ))
click() {
  xdotool mousemove --window "$wid" $(($1 + border)) $(($2 + caption))
  sleep 0.2
  xdotool click 1
  sleep 3
}
click 120 200
click 120 296
"$frames" grab "$wid" "$out" || fail "no grab"
echo "wrote $out"
