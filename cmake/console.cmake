# Console tiles: tools/consolepack converts the text art under assets/console/
# into a generated source of the tile set, rebuilt whenever the art changes.
# A cross build (the browser's) takes the tool from a native build folder.
if(ENGINE_HOST_TOOLS)
  add_executable(consolepack IMPORTED)
  set_property(TARGET consolepack PROPERTY IMPORTED_LOCATION "${ENGINE_HOST_TOOLS}/consolepack")
else()
  add_executable(consolepack ${CMAKE_SOURCE_DIR}/tools/consolepack/consolepack.cpp)
  # A host tool: keep sanitizer and fuzzer instrumentation out of it.
  set_property(TARGET consolepack PROPERTY COMPILE_OPTIONS -Wall -Wextra)
  set_property(TARGET consolepack PROPERTY LINK_OPTIONS "")
endif()

set(CONSOLE_ART_FILE ${CMAKE_SOURCE_DIR}/assets/console/glyphs.txt)
set(CONSOLE_TILES_SOURCE ${CMAKE_BINARY_DIR}/generated/console_tiles.cpp)
add_custom_command(
  OUTPUT ${CONSOLE_TILES_SOURCE}
  COMMAND consolepack ${CONSOLE_TILES_SOURCE} ${CONSOLE_ART_FILE}
  DEPENDS consolepack ${CONSOLE_ART_FILE}
  COMMENT "Converting the console tiles"
  VERBATIM)
list(APPEND ENGINE_GENERATED_SOURCES ${CONSOLE_TILES_SOURCE})
