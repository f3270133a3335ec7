# The browser build's toolchain: Debian's emscripten, with the tests run under
# Node. The C libraries it links are built beforehand into .cache/web by
# tools/web/build_libs.sh (tools/web/build.sh runs it before configuring).
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
find_program(ENGINE_NODE node)
if(ENGINE_NODE)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${ENGINE_NODE}" CACHE FILEPATH "Runs the browser build's programs")
endif()
