# Install rules of the engine built for the browser or for Windows, which
# `make install PLATFORMS=web,windows` adds beside the native install (the
# native build's own, cmake/install.cmake: the headers, which every platform
# shares, the CMake package's configuration and handheld_add_game). Each
# platform's build installs, in its component engine:
#  - the library and the C libraries it links, built for the platform, in
#    lib/handheld/<platform>/;
#  - its CMake targets and what the platform links and builds a game from
#    (handheld_<platform>.cmake) in lib/cmake/handheld/<platform>/, which the
#    package's configuration reads when the game is configured for the platform;
#  - the toolchain file a game configures with, lib/cmake/handheld/<platform>.cmake;
#  - what a game's page or .exe is made of, in share/handheld/<platform>/: the
#    page's files (the list in cmake/web/page_files.cmake) or the resources'
#    template, manifest and icon;
#  - the licences of the libraries the game then carries, share/doc/handheld/licences/.
include(GNUInstallDirs)
if(ENGINE_PLATFORM STREQUAL "web")
  set(HANDHELD_PLATFORM web)
else()
  set(HANDHELD_PLATFORM windows)
endif()
set(ENGINE_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/handheld)
set(platform_lib_dir ${CMAKE_INSTALL_LIBDIR}/handheld/${HANDHELD_PLATFORM})
set(platform_share_dir ${CMAKE_INSTALL_DATADIR}/handheld/${HANDHELD_PLATFORM})

install(TARGETS engine EXPORT handheldTargets ARCHIVE DESTINATION ${platform_lib_dir} COMPONENT engine)
install(EXPORT handheldTargets NAMESPACE handheld:: DESTINATION ${ENGINE_CMAKE_DIR}/${HANDHELD_PLATFORM}
  COMPONENT engine)

# The settings file finds the prefix from where it lies: the paths between
# the three folders, as this build installs them.
file(RELATIVE_PATH HANDHELD_TO_PREFIX "/prefix/${ENGINE_CMAKE_DIR}/${HANDHELD_PLATFORM}" "/prefix")
if(HANDHELD_PLATFORM STREQUAL "web")
  set(platform_libraries "${ENGINE_WEB_LIBS}/lib/libgif.a" "${ENGINE_WEB_LIBS}/lib/libpng.a"
      "${ENGINE_WEB_LIBS}/lib/libz.a")
  list(JOIN ENGINE_WEB_LINK_OPTIONS " " HANDHELD_WEB_LINK_OPTIONS_TEXT)
  include(${CMAKE_SOURCE_DIR}/cmake/web/page_files.cmake)
  set(page_files ${ENGINE_WEB_PAGE_FILES})
  foreach(file ${ENGINE_WEB_PAGE_FILES})
    install(FILES ${CMAKE_SOURCE_DIR}/platform/web/${file} DESTINATION ${platform_share_dir} COMPONENT engine)
  endforeach()
  foreach(icon ${ENGINE_WEB_PAGE_ICONS})
    string(REPLACE ":" ";" pair "${icon}")
    list(GET pair 0 source)
    list(GET pair 1 name)
    install(FILES ${CMAKE_SOURCE_DIR}/assets/${source} DESTINATION ${platform_share_dir} RENAME ${name}
      COMPONENT engine)
    list(APPEND page_files ${name})
  endforeach()
  list(JOIN page_files " " HANDHELD_WEB_PAGE_FILES_TEXT)  # what handheld_add_game writes into a page
else()
  # SDL as the programs link it (the copy without its export requests); the
  # other libraries from where the Windows build made them, beside SDL's own.
  get_filename_component(libs_dir "${ENGINE_WIN32_SDL_BUILT}" DIRECTORY)
  set(platform_libraries "${ENGINE_WIN32_SDL}" "${libs_dir}/libgif.a" "${libs_dir}/libpng.a" "${libs_dir}/libz.a")
  install(FILES ${CMAKE_SOURCE_DIR}/cmake/win32/program.rc.in ${CMAKE_SOURCE_DIR}/cmake/win32/program.manifest
    ${CMAKE_SOURCE_DIR}/assets/icon.ico DESTINATION ${platform_share_dir} COMPONENT engine)
endif()
install(FILES ${platform_libraries} DESTINATION ${platform_lib_dir} COMPONENT engine)
configure_file(${CMAKE_SOURCE_DIR}/cmake/package/handheld_${HANDHELD_PLATFORM}.cmake.in
  ${CMAKE_BINARY_DIR}/handheld_${HANDHELD_PLATFORM}.cmake @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/handheld_${HANDHELD_PLATFORM}.cmake
  DESTINATION ${ENGINE_CMAKE_DIR}/${HANDHELD_PLATFORM} COMPONENT engine)
install(FILES ${CMAKE_SOURCE_DIR}/cmake/package/toolchain_${HANDHELD_PLATFORM}.cmake
  DESTINATION ${ENGINE_CMAKE_DIR} RENAME ${HANDHELD_PLATFORM}.cmake COMPONENT engine)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/licences/ DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/handheld/licences
  COMPONENT engine)
