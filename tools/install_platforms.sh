#!/bin/sh
# The engine built for the browser and for Windows, installed beside the
# native one (make install PLATFORMS=web,windows):
#   tools/install_platforms.sh <prefix> <platform>[,<platform>...]   (web, windows)
# Each platform's engine library is brought up to date in its build folder
# (build-web/, build-win/) and installed from there with what a game builds
# for the platform from (cmake/install_platform.cmake). A folder not yet
# configured is made first by make web's or make windows's build script,
# which also builds the platform's C libraries into .cache/ the first time.
set -e
prefix=${1:?usage: $0 <prefix> <platform>[,<platform>...]}
platforms=${2:?usage: $0 <prefix> <platform>[,<platform>...]}
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}
export JOBS
# Debian's emcc needs Node to find its own modules for optimised builds.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
phase=tools/phase.sh
for platform in $(echo "$platforms" | tr ',' ' '); do
  case $platform in
    web) dir=build-web; script=tools/web/build.sh ;;
    windows) dir=build-win; script=tools/windows/build.sh ;;
    *) echo "PLATFORMS names \"$platform\": the engine is built for web and windows"; exit 2 ;;
  esac
  [ -f "$dir/CMakeCache.txt" ] || $script
  $phase "$dir/engine.log" "building the engine for $platform in $dir/" cmake --build "$dir" --target engine -j "$JOBS"
  $phase "$dir/install.log" "installing the engine for $platform into $prefix" \
    cmake --install "$dir" --prefix "$prefix" --component engine
done
