# A game on the installed engine, built for Windows:
#   cmake --toolchain <prefix>/lib/cmake/handheld/windows.cmake -S . -B build-win
# Debian's mingw-w64 (the POSIX-threads compilers) cross-compiles;
# find_package(handheld) then gives the engine built for Windows (make install
# PLATFORMS=windows) and handheld_add_game makes the game's .exe.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
get_filename_component(_handheld_prefix "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
set(CMAKE_FIND_ROOT_PATH "${_handheld_prefix}" /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(handheld_DIR "${CMAKE_CURRENT_LIST_DIR}" CACHE PATH "The engine's CMake package")
# A page or an .exe is what one ships: optimised unless another build type is chosen.
set(CMAKE_BUILD_TYPE_INIT Release)
