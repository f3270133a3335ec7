# The browser build (ENGINE_PLATFORM=web: the web and web-test presets, with
# the toolchain file cmake/toolchains/web.cmake).
#  - SDL 1.2 is the compiler's own emulation in JavaScript: nothing to link.
#  - giflib, libpng over zlib (and libjpeg for the tests' reference fixtures)
#    are built from Debian's source packages into .cache/web of the checkout
#    by tools/web/build_libs.sh, once, before configuring: `make clean` keeps them.
#  - X11 is not used by the browser build: an empty target stands in so the
#    engine's link line stays the same on every platform.
#  - Host tools (fontpack) cannot run as JavaScript: they are taken from a
#    native build folder, ENGINE_HOST_TOOLS (built first by tools/web/build.sh).
set(ENGINE_HOST_TOOLS "" CACHE PATH "Native build folder holding the host tools (fontpack)")
if(NOT ENGINE_HOST_TOOLS OR NOT EXISTS "${ENGINE_HOST_TOOLS}/fontpack")
  message(FATAL_ERROR "The browser build needs ENGINE_HOST_TOOLS: a native build folder with fontpack built "
                      "(tools/web/build.sh does both)")
endif()
set(ENGINE_BENCH OFF CACHE BOOL "" FORCE)
set(ENGINE_FUZZ OFF CACHE BOOL "" FORCE)

set(ENGINE_WEB_LIBS "${CMAKE_SOURCE_DIR}/.cache/web" CACHE PATH "Where the browser's C libraries are built")
# Built before configuring, in a step of its own (tools/web/build.sh runs
# tools/web/build_libs.sh): configuring fetches and compiles nothing.
foreach(_web_lib gif z png)
  if(NOT EXISTS "${ENGINE_WEB_LIBS}/lib/lib${_web_lib}.a")
    message(FATAL_ERROR "${ENGINE_WEB_LIBS}/lib/lib${_web_lib}.a is missing: run tools/web/build_libs.sh "
                        "${ENGINE_WEB_LIBS} first (tools/web/build.sh does)")
  endif()
endforeach()

add_library(PkgConfig::SDL INTERFACE IMPORTED)
add_library(GIF::GIF STATIC IMPORTED)
set_target_properties(GIF::GIF PROPERTIES IMPORTED_LOCATION "${ENGINE_WEB_LIBS}/lib/libgif.a"
                      INTERFACE_INCLUDE_DIRECTORIES "${ENGINE_WEB_LIBS}/include")
add_library(ZLIB::ZLIB STATIC IMPORTED)
set_target_properties(ZLIB::ZLIB PROPERTIES IMPORTED_LOCATION "${ENGINE_WEB_LIBS}/lib/libz.a"
                      INTERFACE_INCLUDE_DIRECTORIES "${ENGINE_WEB_LIBS}/include")
add_library(PNG::PNG STATIC IMPORTED)
set_target_properties(PNG::PNG PROPERTIES IMPORTED_LOCATION "${ENGINE_WEB_LIBS}/lib/libpng.a"
                      INTERFACE_INCLUDE_DIRECTORIES "${ENGINE_WEB_LIBS}/include" INTERFACE_LINK_LIBRARIES ZLIB::ZLIB)
add_library(X11::X11 INTERFACE IMPORTED)

# The game: blocking loops made resumable (each frame sleeps in SDL_Delay),
# a deeper unwind stack than the default for the game's nested calls, the
# runtime ended on exit so the page hears of it (Module.onExit), and our own
# page (platform/web/: index.html and what it loads) instead of a generated one.
set(ENGINE_WEB_LINK_OPTIONS -sASYNCIFY -sASYNCIFY_STACK_SIZE=262144 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=33554432 -sENVIRONMENT=web)
# The game keeps its save folder in the browser's storage (IndexedDB, mounted
# by the page before the program starts): the file system's IndexedDB backend
# and the runtime calls the page uses to mount it and to wait for it.
cmake_language(DEFER CALL target_link_options virusflood PRIVATE ${ENGINE_WEB_LINK_OPTIONS} -lidbfs.js
               -sFORCE_FILESYSTEM=1 "-sEXPORTED_RUNTIME_METHODS=['FS','addRunDependency','removeRunDependency']")
foreach(file index.html page.js page.css virusflood.webmanifest)
  configure_file("${CMAKE_SOURCE_DIR}/platform/web/${file}" "${CMAKE_BINARY_DIR}/${file}" COPYONLY)
endforeach()
# The favicon and the home-screen icons are the game's icon, drawn at each size
# by the picture generator.
configure_file("${CMAKE_SOURCE_DIR}/assets/icon_64.png" "${CMAKE_BINARY_DIR}/icon.png" COPYONLY)
foreach(size 192 512)
  configure_file("${CMAKE_SOURCE_DIR}/assets/icon_${size}.png" "${CMAKE_BINARY_DIR}/icon-${size}.png" COPYONLY)
endforeach()

