#!/bin/sh
# ENGINE_PLATFORM takes only a platform the engine has backends for: a name
# of none (a port not written yet, a typing slip) stops configuring at once,
# with a message naming the valid ones, rather than configuring a build that
# opens no window. Each valid one is offered to cmake-gui and ccmake.
# Usage: tests/project/platform_choice_test.sh [build dir]   (run from the repository root)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if cmake -S . -B "$work/build" -DENGINE_PLATFORM=wayland >"$work/log" 2>&1; then
  echo "FAIL: -DENGINE_PLATFORM=wayland configured"
  exit 1
fi
said=$(tr -s ' \n' '  ' <"$work/log")
for platform in x11 web win32; do
  case "$said" in
    *"wayland"*"$platform"*) ;;
    *) echo "FAIL: the refusal does not name wayland and the valid platform $platform:"; cat "$work/log"; exit 1 ;;
  esac
done
strings=$(sed -n 's/^ENGINE_PLATFORM-STRINGS:INTERNAL=//p' "$work/build/CMakeCache.txt")
[ "$strings" = "x11;web;win32" ] || { echo "FAIL: ENGINE_PLATFORM offers \"$strings\", not x11;web;win32"; exit 1; }
echo "PASS: an unknown ENGINE_PLATFORM stops configuring and names x11, web and win32"
