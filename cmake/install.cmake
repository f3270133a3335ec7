# Install and package.
#  - The engine: its library, its public headers under include/handheld/ (a
#    game writes #include "render/sprite.h" with that folder on its include
#    path), a CMake package (find_package(handheld CONFIG) gives the imported
#    target handheld::engine with its SDL, giflib, libpng and X11 needs) and
#    a pkg-config file (handheld.pc).
#  - The game: its program, a desktop entry and its icon.
#  - `cpack -G DEB` (make package) builds a Debian package of the game.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(ENGINE_PACKAGE handheld)
set(ENGINE_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/${ENGINE_PACKAGE})

# The engine library and its public headers, folder by folder.
install(TARGETS engine EXPORT handheldTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT engine)
foreach(header ${ENGINE_PUBLIC_HEADERS})
  get_filename_component(folder ${header} DIRECTORY)
  install(FILES ${header} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/${ENGINE_PACKAGE}/${folder} COMPONENT engine)
endforeach()

# The CMake package: targets, the configuration that finds the dependencies, a version.
install(EXPORT handheldTargets NAMESPACE handheld:: DESTINATION ${ENGINE_CMAKE_DIR} COMPONENT engine)
configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/package/handheldConfig.cmake.in
  ${CMAKE_BINARY_DIR}/handheldConfig.cmake INSTALL_DESTINATION ${ENGINE_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/handheldConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/handheldConfig.cmake ${CMAKE_BINARY_DIR}/handheldConfigVersion.cmake
  DESTINATION ${ENGINE_CMAKE_DIR} COMPONENT engine)

# The pkg-config file.
configure_file(${CMAKE_SOURCE_DIR}/cmake/package/handheld.pc.in ${CMAKE_BINARY_DIR}/handheld.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/handheld.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT engine)

# The game, its desktop entry and its icon.
install(TARGETS virusflood RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT game)
install(FILES ${CMAKE_SOURCE_DIR}/cmake/package/virusflood.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT game)
install(FILES ${CMAKE_SOURCE_DIR}/assets/icon.png
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps RENAME virusflood.png COMPONENT game)

# The Debian package holds the game only; it depends on the runtime libraries.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME virusflood)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Virus Flood developers <virusflood@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Flood a board of 352 cute viruses in seven colours")
set(CPACK_PACKAGE_INSTALL_DIRECTORY virusflood)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_DEB_COMPONENT_INSTALL OFF)
set(CPACK_COMPONENTS_ALL game)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};game;/")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl1.2debian, libgif7, libpng16-16, libx11-6, libc6, libstdc++6")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
include(CPack)
