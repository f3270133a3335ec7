# Install rules, in two components:
#  - engine (what `cmake --install` gives by default): the library, its public
#    headers under include/handheld/ (a game writes #include "render/sprite.h"
#    with that folder on its include path), a CMake package
#    (find_package(handheld CONFIG) gives the imported target handheld::engine
#    with its SDL, giflib, libpng and X11 needs), a pkg-config file
#    (handheld.pc) and the licence.
#  - game (only when asked for: `cmake --install build --component game`, or
#    `make install GAME=1`): the two programs in games/, their desktop
#    entries, manual pages, icons and AppStream metadata.
# debian/ packs the game and the tour from the second (make package).
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(ENGINE_PACKAGE handheld)
set(ENGINE_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/${ENGINE_PACKAGE})
# Debian keeps games out of bin/: /usr/games, /usr/local/games.
set(ENGINE_GAMES_DIR games CACHE STRING "Where the programs go, under the install prefix")
set(GAME_APP_ID org.virusflood.virusflood)  # the AppStream id of the game

# The engine library and its public headers, folder by folder.
install(TARGETS engine EXPORT handheldTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT engine)
foreach(header ${ENGINE_PUBLIC_HEADERS})
  get_filename_component(folder ${header} DIRECTORY)
  install(FILES ${header} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/${ENGINE_PACKAGE}/${folder} COMPONENT engine)
endforeach()
install(FILES ${ENGINE_UMBRELLA_HEADER} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/${ENGINE_PACKAGE} COMPONENT engine)

# The CMake package: targets, the configuration that finds the dependencies, a version.
install(EXPORT handheldTargets NAMESPACE handheld:: DESTINATION ${ENGINE_CMAKE_DIR} COMPONENT engine)
configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/package/handheldConfig.cmake.in
  ${CMAKE_BINARY_DIR}/handheldConfig.cmake INSTALL_DESTINATION ${ENGINE_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/handheldConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion ARCH_INDEPENDENT)  # also for the browser's 32 bits
install(FILES ${CMAKE_BINARY_DIR}/handheldConfig.cmake ${CMAKE_BINARY_DIR}/handheldConfigVersion.cmake
  DESTINATION ${ENGINE_CMAKE_DIR} COMPONENT engine)
# The embedding function (embed_files) and handheld_add_game, which the
# package's configuration includes. The engine built for the browser and for
# Windows installs beside them (cmake/install_platform.cmake).
install(FILES ${CMAKE_SOURCE_DIR}/cmake/assets/embed.cmake ${CMAKE_SOURCE_DIR}/cmake/assets/embed_files.cmake
  ${CMAKE_SOURCE_DIR}/cmake/assets/write_if_changed.cmake ${CMAKE_SOURCE_DIR}/cmake/package/handheld_add_game.cmake
  DESTINATION ${ENGINE_CMAKE_DIR} COMPONENT engine)

# The pkg-config file. The library is static, so its line names everything a
# program links: SDL by its ordinary (shared) line, taken here from SDL's own
# pkg-config file rather than through Requires, because SDL's static list
# (ALSA, PulseAudio, libcaca...) names libraries a Debian machine with the
# SDL development package lacks, and `pkg-config --static` would fail to link.
list(JOIN SDL_CFLAGS " " HANDHELD_SDL_CFLAGS)
list(TRANSFORM SDL_LIBRARIES PREPEND -l OUTPUT_VARIABLE sdl_libs)
list(JOIN sdl_libs " " HANDHELD_SDL_LIBS)
# The file finds the prefix from where it lies: as many folders up as the
# library folder is deep (lib/x86_64-linux-gnu/pkgconfig on Debian is three).
file(RELATIVE_PATH HANDHELD_PC_TO_PREFIX "/prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/prefix")
string(REGEX REPLACE "/$" "" HANDHELD_PC_TO_PREFIX "${HANDHELD_PC_TO_PREFIX}")
configure_file(${CMAKE_SOURCE_DIR}/cmake/package/handheld.pc.in ${CMAKE_BINARY_DIR}/handheld.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/handheld.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT engine)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${ENGINE_PACKAGE} COMPONENT engine)

# The game and the tour, with what a desktop shows of them.
install(TARGETS virusflood enginetour RUNTIME DESTINATION ${ENGINE_GAMES_DIR} COMPONENT game EXCLUDE_FROM_ALL)
install(FILES ${CMAKE_SOURCE_DIR}/cmake/package/virusflood.desktop ${CMAKE_SOURCE_DIR}/cmake/package/enginetour.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT game EXCLUDE_FROM_ALL)
install(FILES ${CMAKE_SOURCE_DIR}/cmake/package/${GAME_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT game EXCLUDE_FROM_ALL)
foreach(size 32 48 64 128 256)
  install(FILES ${CMAKE_SOURCE_DIR}/assets/icon_${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME virusflood.png
    COMPONENT game EXCLUDE_FROM_ALL)
  install(FILES ${CMAKE_SOURCE_DIR}/tour/assets/icon_${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME enginetour.png
    COMPONENT game EXCLUDE_FROM_ALL)
endforeach()

# Manual pages, the version filled in, compressed as Debian ships them
# (gzip -9n: no name, no time, so the bytes depend on the page alone).
find_program(GZIP_PROGRAM gzip REQUIRED)
foreach(page virusflood.6 enginetour.6)
  set(page_file ${CMAKE_BINARY_DIR}/man/${page})
  set(packed ${page_file}.gz)
  configure_file(${CMAKE_SOURCE_DIR}/docs/man/${page} ${page_file} @ONLY)
  execute_process(COMMAND ${GZIP_PROGRAM} -9nc ${page_file} OUTPUT_FILE ${packed} COMMAND_ERROR_IS_FATAL ANY)
  install(FILES ${packed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT game EXCLUDE_FROM_ALL)
endforeach()

include(${CMAKE_SOURCE_DIR}/cmake/package.cmake)
