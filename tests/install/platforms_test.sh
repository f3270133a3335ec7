#!/bin/sh
# A game of one's own for all three platforms from the installed engine: the
# engine installed into a temporary prefix natively and, as `make install
# PLATFORMS=web,windows` does (tools/install_platforms.sh), built for the
# browser and for Windows beside it; then the README's example (its
# mygame.cpp, the CMakeLists.txt and the build commands of "Your game in the
# browser and on Windows", run as they stand) and the outside test game
# (tests/install/platforms/: a folder of assets read by path, a title a page
# and a resource must escape) built by handheld_add_game for each platform,
# and each run:
#  - natively, in a window under Xvfb: its screen shows what the game draws;
#  - the page, served on 127.0.0.1, in headless Chromium: the first frames
#    shown, the same pixels, the page titled and with its manifest and icon
#    (tests/tools/page_first_frame.js); the outside game's save kept in the
#    browser's storage across a reload;
#  - the .exe in a Wine window under Xvfb: the same pixels, the resources
#    (icon, version, DPI-aware manifest), and the close box ends it.
# Before the platforms are installed, configuring for the browser stops with
# the make install line that installs it.
# Usage: tests/install/platforms_test.sh <native build dir>   (run from the repository root)
build="${1:?usage: $0 <native build dir>}"
root=$(pwd)
. "$root/tests/tools/xvfb_common.sh"
need_tools node wine wineserver wrestool x86_64-w64-mingw32-g++-posix emcc xwininfo
chromium=${CHROMIUM:-/usr/bin/chromium}
[ -x "$chromium" ] || { echo "SKIP: Chromium is missing"; exit 77; }
npm_modules="$root/.cache/npm/node_modules"
[ -d "$npm_modules/puppeteer-core" ] ||
  { echo "SKIP: no puppeteer-core in .cache/npm (tests/platform/web_browser_test.sh fetches it)"; exit 77; }
for dir in build-web build-win; do
  [ -f "$dir/CMakeCache.txt" ] || { echo "SKIP: $dir/ is not configured (make web, make windows)"; exit 77; }
done
frames="$build/game_frames"
closer="$build/wm_delete_window"
need_programs "$frames" "$closer"

server=""
window_test_begin
platforms_test_end() {
  [ -n "$server" ] && kill "$server" 2>/dev/null
  wineserver -k 2>/dev/null
  window_test_end
}
trap platforms_test_end EXIT
prefix="$work/prefix"
WINEPREFIX="$root/build-win/wine"
WINEDEBUG=-all
export WINEPREFIX WINEDEBUG

cmake --install "$build" --prefix "$prefix" --component engine >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "the native engine did not install"; }
# Configured for the browser before the engine for it is installed, the
# package says how to install it.
mkdir -p "$work/early"
cp "$root/tests/install/platforms/CMakeLists.txt" "$root/tests/install/platforms/paddle.cpp" "$work/early/"
cmake -S "$work/early" -B "$work/early/build" --toolchain /usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
  -Dhandheld_DIR="$prefix/lib/cmake/handheld" >"$work/early.log" 2>&1 && fail "configured for the browser with no engine for it"
grep -q "PLATFORMS=web" "$work/early.log" || { cat "$work/early.log"; fail "no word of PLATFORMS=web when the engine for the browser is missing"; }
JOBS=4 tools/install_platforms.sh "$prefix" web,windows || fail "the engine for the browser and Windows did not install"
for f in lib/cmake/handheld/web.cmake lib/cmake/handheld/windows.cmake lib/handheld/web/libhandheld.a \
         lib/handheld/windows/libhandheld.a lib/handheld/windows/libSDL.a share/handheld/web/page.js \
         share/handheld/windows/icon.ico share/doc/handheld/licences/LGPL-2.1.txt; do
  [ -e "$prefix/$f" ] || fail "not installed: $f"
done

# The README's example: mygame.cpp from "A game of your own", the CMakeLists.txt
# and the three build commands from "Your game in the browser and on Windows".
# The section's blocks of a kind, one after the other; readme_block the first.
readme_blocks() {
  sed -n "/^## $1/,\$p" "$root/README.md" | sed '1d;/^## /,$d' | sed -n "/^\`\`\`$2\$/,/^\`\`\`\$/p" | grep -v '^```'
}
readme_block() {
  sed -n "/^## $1/,\$p" "$root/README.md" | sed -n "/^\`\`\`$2\$/,/^\`\`\`\$/p" | sed -n '1,/^```$/p' | sed '1d;$d'
}
mygame="$work/mygame"
mkdir -p "$mygame"
readme_block "A game of your own" cpp >"$mygame/mygame.cpp"
readme_block "Your game in the browser and on Windows" cmake >"$mygame/CMakeLists.txt"
readme_blocks "Your game in the browser and on Windows" sh | sed '/^make install/d' >"$work/mygame.sh"
grep -q handheld_add_game "$mygame/CMakeLists.txt" || fail "no CMakeLists.txt with handheld_add_game in the README"
[ "$(grep -c toolchain "$work/mygame.sh")" = 2 ] || fail "the README gives no build command for each platform"
(cd "$mygame" && HOME="$work/home" && mkdir -p "$HOME" && ln -s "$prefix" "$HOME/.local" &&
  sh -e "$work/mygame.sh") >"$work/mygame.log" 2>&1 ||
  { tail -n 40 "$work/mygame.log"; fail "the README's commands did not build the example"; }

# The outside test game, with its pictures folder.
paddle="$work/paddle"
mkdir -p "$paddle/pictures"
cp "$root/tests/install/platforms/CMakeLists.txt" "$root/tests/install/platforms/paddle.cpp" "$paddle/"
mkdir -p "$paddle/pictures/odd names"
cp "$root/tour/assets/glow.png" "$paddle/pictures/ball.png"
cp "$root/tour/assets/donut.gif" "$paddle/pictures/odd names/ball @2.png"
for platform in native web windows; do
  toolchain=""
  [ $platform = native ] || toolchain="--toolchain $prefix/lib/cmake/handheld/$platform.cmake"
  { cmake -S "$paddle" -B "$paddle/build-$platform" -DCMAKE_PREFIX_PATH="$prefix" $toolchain &&
    cmake --build "$paddle/build-$platform" -j 4; } >"$work/paddle-$platform.log" 2>&1 ||
    { tail -n 40 "$work/paddle-$platform.log"; fail "the outside game did not build for $platform"; }
done
title='Paddle & "Ball" <b>2</b>'
for f in mygame/build/mygame mygame/build-web/mygame/index.html mygame/build-web/mygame/mygame.wasm \
         mygame/build-web/mygame/game.webmanifest mygame/build-win/mygame.exe paddle/build-native/pictures/ball.png \
         paddle/build-web/paddle/paddle.data paddle/build-windows/pictures/ball.png; do
  [ -e "$work/$f" ] || fail "not built: $f"
done

# What each game shows: screen pixels and the colours they may take (RRGGBB).
# The example's square at the centre, yellow or blue checks; the outside game
# green when it read its pictures (red when not), the ball at the top, a
# white square at the bottom left on its first start.
MYGAME_PIXELS="120,160=FFFF00|0000FF 20,20=000000"
PADDLE_PIXELS="120,280=00FF00 120,56=F7EBBD 20,300=FFFFFF"
# Its start counted in its save folder: a second start shows a blue square.
PADDLE_PAGE="$PADDLE_PIXELS reload 120,280=00FF00 20,300=0000FF"
MYGAME_PAGE=$MYGAME_PIXELS

# A screen pixel of a PPM grab at 240 x 320, as RRGGBB.
ppm_pixel() {
  width=$(sed -n 2p "$1" | cut -d ' ' -f 1)
  skip=$(head -n 3 "$1" | wc -c)
  od -An -tx1 -j $((skip + ($3 * width + $2) * 3)) -N3 "$1" | tr -d ' \n'
}
# True when every pixel the checks name shows one of its colours, within RGB565's rounding.
pixels_match() {
  for check in $2; do
    at=${check%=*}
    got=$(ppm_pixel "$1" "${at%,*}" "${at#*,}")
    ok=1
    for want in $(echo "${check#*=}" | tr '|' ' '); do
      ok=0
      for i in 1 3 5; do
        d=$(( 0x$(echo "$got" | cut -c $i-$((i + 1))) - 0x$(echo "$want" | cut -c $i-$((i + 1))) ))
        [ $d -le 8 ] && [ $d -ge -8 ] || { ok=1; break; }
      done
      [ $ok = 0 ] && break
    done
    [ $ok = 0 ] || { echo "$at shows $got, not ${check#*=}"; return 1; }
  done
}
grab_matches() { "$frames" grab "$wid" "$work/shot.ppm" && pixels_match "$work/shot.ppm" "$1" >"$work/pixels.txt"; }
# The window of a started program ($pid): at 240 x 320, showing the pixels,
# then closed by the close box's request with status 0.
window_shows() {
  window_find "^$1\$" 200
  [ -n "$wid" ] || fail "$2: no window named $1 ($(head -c 1000 "$work/out.txt"))"
  for i in $(seq 1 50); do
    [ "$(xwininfo -id "$wid" | sed -n 's/.*Width: *\([0-9]*\).*/\1/p')" = 240 ] && break
    sleep 0.1
  done
  xdotool mousemove --window "$wid" 120 160
  retry 40 grab_matches "$3" || fail "$2: the window shows $(cat "$work/pixels.txt")"
  "$closer" "$wid" || fail "$2: could not send the close request"
  program_ends 100 "$2: the close request did not end the program"
  echo "$2: its window showed the game and closed"
}

for game in mygame paddle; do
  eval pixels=\$$(echo $game | tr a-z A-Z)_PIXELS
  eval page_pixels=\$$(echo $game | tr a-z A-Z)_PAGE
  native_program="$work/$game/build/$game"
  [ $game = paddle ] && native_program="$work/paddle/build-native/paddle"
  (cd "$(dirname "$native_program")" && SDL_AUDIODRIVER=dummy "$native_program") >"$work/out.txt" 2>&1 &
  pid=$!
  caption=paddle
  [ $game = mygame ] && caption="My game"
  window_shows "$caption" "$game natively" "$pixels"

  web_dir="$work/$game/build-web/$game"
  exe="$work/$game/build-win/$game.exe"
  [ $game = paddle ] && web_dir="$work/paddle/build-web/paddle" && exe="$work/paddle/build-windows/paddle.exe"
  node "$root/tools/web/serve.js" "$web_dir" 0 >"$work/address" 2>&1 &
  server=$!
  retry 40 grep -q http "$work/address" || fail "the server did not start: $(cat "$work/address")"
  page_title="My game"
  [ $game = paddle ] && page_title=$title
  NODE_PATH="$npm_modules" CHROMIUM="$chromium" node "$root/tests/tools/page_first_frame.js" \
    "$(grep -o 'http://[^ ]*' "$work/address")index.html" "$page_title" "$work" $page_pixels || fail "$game's page"
  kill "$server"
  server=""

  wrestool -l "$exe" >"$work/resources.txt" || fail "no resources in $game.exe"
  grep -q "type=group_icon" "$work/resources.txt" || fail "$game.exe has no icon"
  wrestool -x --raw -t 24 "$exe" | grep -q "<dpiAware" || fail "$game.exe has no DPI-aware manifest"
  strings -el "$exe" | grep -A1 '^FileDescription$' | tail -n 1 >"$work/description.txt"
  [ "$(cat "$work/description.txt")" = "$page_title" ] ||
    fail "$game.exe describes itself as $(cat "$work/description.txt"), not $page_title"
  if [ $game = paddle ]; then
    strings -el "$exe" | grep -A1 '^FileVersion$' | tail -n 1 | grep -qx '2.3.4' || fail "paddle.exe is not version 2.3.4"
  fi
  wineserver -w
  rm -rf "$WINEPREFIX"/drive_c/users/*/AppData/Roaming/$game  # a first start
  (cd "$(dirname "$exe")" && SDL_AUDIODRIVER=dummy wine "$exe") >"$work/out.txt" 2>&1 &
  pid=$!
  window_shows "$caption" "$game.exe under Wine" "$pixels"
done
echo "PASS"
