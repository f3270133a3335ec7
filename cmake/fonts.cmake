# Built-in fonts: tools/fontpack packs the text art under assets/fonts/ into
# a generated source of packed one-bit glyphs, rebuilt whenever the art changes.
# When cross-compiling, the packer must run on the build machine: ENGINE_HOST_TOOLS
# names a native build folder that has it (tools/windows/build.sh makes one).
set(ENGINE_HOST_TOOLS "" CACHE PATH "Native build folder whose fontpack runs at build time")
if(ENGINE_HOST_TOOLS)
  add_executable(fontpack IMPORTED)
  set_property(TARGET fontpack PROPERTY IMPORTED_LOCATION ${ENGINE_HOST_TOOLS}/fontpack)
else()
  add_executable(fontpack ${CMAKE_SOURCE_DIR}/tools/fontpack/fontpack.cpp)
  # A host tool: keep sanitizer and fuzzer instrumentation out of it.
  set_property(TARGET fontpack PROPERTY COMPILE_OPTIONS -Wall -Wextra)
  set_property(TARGET fontpack PROPERTY LINK_OPTIONS "")
endif()

set(FONT_ART_FILES
  ${CMAKE_SOURCE_DIR}/assets/fonts/font0.txt
  ${CMAKE_SOURCE_DIR}/assets/fonts/font1.txt
  ${CMAKE_SOURCE_DIR}/assets/fonts/font2.txt
  ${CMAKE_SOURCE_DIR}/assets/fonts/font3.txt
  ${CMAKE_SOURCE_DIR}/assets/fonts/font4.txt)
set(PACKED_FONTS_SOURCE ${CMAKE_BINARY_DIR}/generated/packed_fonts.cpp)
add_custom_command(
  OUTPUT ${PACKED_FONTS_SOURCE}
  COMMAND fontpack ${PACKED_FONTS_SOURCE} ${FONT_ART_FILES}
  DEPENDS $<TARGET_FILE:fontpack> ${FONT_ART_FILES}
  COMMENT "Packing the built-in fonts"
  VERBATIM)
list(APPEND ENGINE_GENERATED_SOURCES ${PACKED_FONTS_SOURCE})
