# The game's embedded pictures and sounds: every picture the game shows and
# every sound it plays (assets/sounds/, synthesised by tools/soundgen) becomes
# constant data in the game's own library (game_assets), so the program reads
# no file at run time and the engine carries none of them.
#  - each file below is turned into a byte array with its size (named in
#    assets/assets.h) by embed_files (cmake/assets/embed.cmake);
#  - assets/close_button.txt, text art of the close button, is turned into the
#    built-in RGB565 Image CloseButtonImage by cmake/assets/close_button.cmake.
# Both run at build time and rerun when their inputs change.

# NAME:file[,file...]; more than one file makes an array of assets.
set(ENGINE_ASSET_TABLE
  "ASSET_BUTTON:button_0.gif,button_1.gif,button_2.gif,button_3.gif,button_4.gif,button_5.gif,button_6.gif"
  "ASSET_CELLS:cells.gif"
  "ASSET_BUTTON_MARKED:button_marked_0.gif,button_marked_1.gif,button_marked_2.gif,button_marked_3.gif,button_marked_4.gif,button_marked_5.gif,button_marked_6.gif"
  "ASSET_CELLS_MARKED:cells_marked.gif"
  "ASSET_MARKS_SWITCH:marks_switch.gif"
  "ASSET_CURSOR:cursor.gif"
  "ASSET_PUPILS:pupils.gif"
  "ASSET_CREATURES:creatures.gif"
  "ASSET_DIGITS:digits.gif"
  "ASSET_MOVES_LEFT:moves_left.gif"
  "ASSET_PLAY_AGAIN:play_again.gif"
  "ASSET_CONTINUE:continue.gif"
  "ASSET_SPEAKER:speaker.gif"
  "ASSET_MUSIC_SWITCH:music_switch.gif"
  "ASSET_WON:won.gif"
  "ASSET_GAME_OVER:game_over.gif"
  "ASSET_TOP_BACKGROUND:top_background.jpg"
  "ASSET_BOTTOM_BACKGROUND:bottom_background.jpg"
  "ASSET_ICON:icon_64.png"
  "ASSET_SOUND_TAP:sounds/tap.wav"
  "ASSET_SOUND_FLIGHT:sounds/flight.wav"
  "ASSET_SOUND_WAVE:sounds/wave_00.wav,sounds/wave_01.wav,sounds/wave_02.wav,sounds/wave_03.wav,sounds/wave_04.wav,sounds/wave_05.wav,sounds/wave_06.wav,sounds/wave_07.wav,sounds/wave_08.wav,sounds/wave_09.wav,sounds/wave_10.wav,sounds/wave_11.wav,sounds/wave_12.wav,sounds/wave_13.wav,sounds/wave_14.wav,sounds/wave_15.wav"
  "ASSET_SOUND_WON:sounds/won.wav"
  "ASSET_SOUND_GAME_OVER:sounds/game_over.wav"
  "ASSET_SOUND_TICK:sounds/tick.wav"
  "ASSET_TUNE_RULES:sounds/tune_rules.ogg"
  "ASSET_TUNE_PLAY:sounds/tune_play.ogg")

embed_files(embedded_assets DIR ${CMAKE_SOURCE_DIR}/assets TABLE ${ENGINE_ASSET_TABLE} NAMESPACE virusflood
  COMMENT "Embedding the game's pictures and sounds")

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

list(APPEND GAME_GENERATED_SOURCES
  "${embedded_assets_SOURCE}"
  "${CMAKE_BINARY_DIR}/generated/close_button_image.cpp")
