# Embedded assets: every picture the game shows becomes constant data in the
# engine library, so the program reads no file at run time.
#  - each file below is turned into a byte array with its size (named in
#    assets/assets.h) by cmake/assets/embed_files.cmake;
#  - assets/close_button.txt, text art of the close button, is turned into the
#    built-in RGB565 Image CloseButtonImage by cmake/assets/close_button.cmake.
# Both run at build time and rerun when their inputs change.

# NAME:file[,file...]; more than one file makes an array of assets.
set(ENGINE_ASSET_TABLE
  "ASSET_BUTTON:button_0.gif,button_1.gif,button_2.gif,button_3.gif,button_4.gif,button_5.gif,button_6.gif"
  "ASSET_CELLS:cells.gif"
  "ASSET_PUPILS:pupils.gif"
  "ASSET_CREATURES:creatures.gif"
  "ASSET_DIGITS:digits.gif"
  "ASSET_MOVES_LEFT:moves_left.gif"
  "ASSET_PLAY_AGAIN:play_again.gif"
  "ASSET_CONTINUE:continue.gif"
  "ASSET_WON:won.gif"
  "ASSET_GAME_OVER:game_over.gif"
  "ASSET_TOP_BACKGROUND:top_background.jpg"
  "ASSET_BOTTOM_BACKGROUND:bottom_background.jpg")

set(ENGINE_ASSET_FILES "")
foreach(entry ${ENGINE_ASSET_TABLE})
  string(REGEX REPLACE "^[^:]*:" "" files "${entry}")
  string(REPLACE "," ";" files "${files}")
  foreach(f ${files})
    list(APPEND ENGINE_ASSET_FILES "${CMAKE_SOURCE_DIR}/assets/${f}")
  endforeach()
endforeach()

# The table goes to the script through a file, so no quoting games on the command line.
string(REPLACE ";" "\n" _asset_table_text "${ENGINE_ASSET_TABLE}")
file(CONFIGURE OUTPUT "${CMAKE_BINARY_DIR}/generated/asset_table.txt" CONTENT "${_asset_table_text}\n")

add_custom_command(
  OUTPUT "${CMAKE_BINARY_DIR}/generated/embedded_assets.cpp"
  COMMAND ${CMAKE_COMMAND}
          -DASSET_DIR=${CMAKE_SOURCE_DIR}/assets
          -DTABLE=${CMAKE_BINARY_DIR}/generated/asset_table.txt
          -DOUTPUT=${CMAKE_BINARY_DIR}/generated/embedded_assets.cpp
          -P ${CMAKE_SOURCE_DIR}/cmake/assets/embed_files.cmake
  DEPENDS ${ENGINE_ASSET_FILES}
          "${CMAKE_BINARY_DIR}/generated/asset_table.txt"
          "${CMAKE_SOURCE_DIR}/cmake/assets/embed_files.cmake"
          "${CMAKE_SOURCE_DIR}/cmake/assets/write_if_changed.cmake"
  COMMENT "Embedding the game's pictures"
  VERBATIM)

add_custom_command(
  OUTPUT "${CMAKE_BINARY_DIR}/generated/close_button_image.cpp"
  COMMAND ${CMAKE_COMMAND}
          -DINPUT=${CMAKE_SOURCE_DIR}/assets/close_button.txt
          -DOUTPUT=${CMAKE_BINARY_DIR}/generated/close_button_image.cpp
          -P ${CMAKE_SOURCE_DIR}/cmake/assets/close_button.cmake
  DEPENDS "${CMAKE_SOURCE_DIR}/assets/close_button.txt"
          "${CMAKE_SOURCE_DIR}/cmake/assets/close_button.cmake"
          "${CMAKE_SOURCE_DIR}/cmake/assets/write_if_changed.cmake"
  COMMENT "Building the close button picture"
  VERBATIM)

list(APPEND ENGINE_GENERATED_SOURCES
  "${CMAKE_BINARY_DIR}/generated/embedded_assets.cpp"
  "${CMAKE_BINARY_DIR}/generated/close_button_image.cpp")

# tests/assets_determinism.sh compiles the generator before running it twice;
# on a fresh machine that takes longer than a plain script test is given.
if(ENGINE_TESTS AND NOT ENGINE_PLATFORM STREQUAL "web" AND CMAKE_VERSION VERSION_GREATER_EQUAL 3.19)
  cmake_language(DEFER CALL set_tests_properties assets_determinism PROPERTIES TIMEOUT 600)
endif()
