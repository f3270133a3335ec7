# A game on the installed engine, built for the browser:
#   cmake --toolchain <prefix>/lib/cmake/handheld/web.cmake -S . -B build-web
# Debian's emscripten compiles; find_package(handheld) then gives the engine
# built for the browser (make install PLATFORMS=web) and handheld_add_game
# makes the game's page.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
get_filename_component(_handheld_prefix "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
list(APPEND CMAKE_FIND_ROOT_PATH "${_handheld_prefix}")
set(handheld_DIR "${CMAKE_CURRENT_LIST_DIR}" CACHE PATH "The engine's CMake package")
# Debian's emcc runs Node scripts that find their modules (acorn...) only
# through NODE_PATH when it optimises a link.
if(EXISTS /usr/share/nodejs)
  foreach(_handheld_lang C CXX)
    set(CMAKE_${_handheld_lang}_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=/usr/share/nodejs")
  endforeach()
endif()
# A page or an .exe is what one ships: optimised unless another build type is chosen.
set(CMAKE_BUILD_TYPE_INIT Release)
