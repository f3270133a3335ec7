# The Debian package of the game (`make package`, `cpack -G DEB` in the build
# folder): build/package/virusflood_<version>-<revision>_<arch>.deb with the game
# component (both programs in /usr/games, stripped, their desktop entries,
# manual pages, icons and AppStream metadata) and the Debian documents: the
# changelog and a machine-readable copyright file made from LICENSE.
# Depends is computed by dpkg-shlibdeps from what the programs link.
set(GAME_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/virusflood)

# copyright: the header naming the licence, then LICENSE's permission text as
# its stand-alone licence paragraph (lines indented, blank lines as " .").
file(READ ${CMAKE_SOURCE_DIR}/cmake/package/copyright_header copyright_text)
file(STRINGS ${CMAKE_SOURCE_DIR}/LICENSE license_lines)
list(FIND license_lines "Permission is hereby granted, free of charge, to any person obtaining a copy" permission_at)
if(permission_at LESS 0)
  message(FATAL_ERROR "LICENSE does not hold the MIT permission text")
endif()
list(SUBLIST license_lines ${permission_at} -1 license_lines)
foreach(line IN LISTS license_lines)
  if(line STREQUAL "")
    string(APPEND copyright_text " .\n")
  else()
    string(APPEND copyright_text " ${line}\n")
  endif()
endforeach()
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/debian/copyright CONTENT "${copyright_text}" @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/cmake/package/copyright_header ${CMAKE_SOURCE_DIR}/cmake/package/changelog
  ${CMAKE_SOURCE_DIR}/cmake/package/${GAME_APP_ID}.metainfo.xml)
# The changelog's latest entry and the metadata's latest release are this version.
set(GAME_DEBIAN_RELEASE 1)  # the Debian revision
set(GAME_DEBIAN_VERSION ${PROJECT_VERSION}-${GAME_DEBIAN_RELEASE})
file(STRINGS ${CMAKE_SOURCE_DIR}/cmake/package/changelog changelog_top LIMIT_COUNT 1)
if(NOT changelog_top MATCHES "^virusflood \\(${GAME_DEBIAN_VERSION}\\) ")
  message(FATAL_ERROR "cmake/package/changelog does not start with an entry for ${GAME_DEBIAN_VERSION}")
endif()
file(READ ${CMAKE_SOURCE_DIR}/cmake/package/${GAME_APP_ID}.metainfo.xml metainfo_text)
string(FIND "${metainfo_text}" "<release version=\"${PROJECT_VERSION}\"" release_at)
if(release_at LESS 0)
  message(FATAL_ERROR "cmake/package/${GAME_APP_ID}.metainfo.xml names no release ${PROJECT_VERSION}")
endif()
execute_process(COMMAND ${GZIP_PROGRAM} -9nc ${CMAKE_SOURCE_DIR}/cmake/package/changelog
  OUTPUT_FILE ${CMAKE_BINARY_DIR}/debian/changelog.Debian.gz COMMAND_ERROR_IS_FATAL ANY)
install(FILES ${CMAKE_BINARY_DIR}/debian/copyright ${CMAKE_BINARY_DIR}/debian/changelog.Debian.gz
  DESTINATION ${GAME_DOC_DIR} COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES ${CMAKE_SOURCE_DIR}/cmake/package/lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME virusflood COMPONENT debian EXCLUDE_FROM_ALL)

# The programs are built with Debian's hardening: fortified libc calls and a
# read-only relocation table resolved at start (sanitizer builds have their own
# checks and are never packaged). They record only the shared libraries they
# call into (--as-needed), so the computed Depends names no library linked
# for nothing.
if(NOT ENGINE_SANITIZE)
  foreach(target engine game game_assets tour virusflood enginetour)
    target_compile_definitions(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)  # needs -O
  endforeach()
  foreach(program virusflood enginetour)
    target_link_options(${program} PRIVATE -Wl,-z,relro,-z,now -Wl,--as-needed)
  endforeach()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME virusflood)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${GAME_DEBIAN_RELEASE})
set(CPACK_PACKAGE_VENDOR "the Virus Flood developers")
set(CPACK_PACKAGE_CONTACT "Virus Flood developers <noreply@virusflood.org>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://virusflood.org/")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "flood a board of 352 cute viruses in seven colours")
set(CPACK_PACKAGE_DESCRIPTION "A single-player puzzle game on a staggered board of 352 viruses in seven
colours. You flood it from the bottom-left corner with the seven colour
buttons: every virus of the chosen colour touching your region joins it.
Fill the board before the moves run out; each win starts the next board
with one move fewer. It is played with the mouse in a small portrait window.

The package also holds the engine tour (enginetour), a second program that
shows what the game's engine offers, one page per feature: tile maps,
sprites, vector drawing, text, letters read by a stroke recognizer,
pictures and sound.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY virusflood)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_STRIP_FILES ON)
set(CPACK_STRIP_SECTIONS_PROGRAM ${CMAKE_STRIP})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/package/strip_sections.cmake)
set(CPACK_DEB_COMPONENT_INSTALL OFF)
set(CPACK_INSTALL_CMAKE_PROJECTS
  "${CMAKE_BINARY_DIR};${PROJECT_NAME};game;/"
  "${CMAKE_BINARY_DIR};${PROJECT_NAME};debian;/")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
include(CPack)
