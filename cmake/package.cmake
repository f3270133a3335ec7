# What the Debian packages (`make package`: debian/, built by
# dpkg-buildpackage through tools/debian/source_package.sh) rely on from the
# build: the release the sources are (debian/changelog's latest entry and the
# AppStream metadata's latest release are this project's version), and the
# programs' own hardening, which every build but the sanitizer ones has.
if(EXISTS ${CMAKE_SOURCE_DIR}/debian/changelog)  # the upstream tarball has no debian/
  file(STRINGS ${CMAKE_SOURCE_DIR}/debian/changelog changelog_top LIMIT_COUNT 1)
  if(NOT changelog_top MATCHES "^virusflood \\(${PROJECT_VERSION}-[0-9]+\\) ")
    message(FATAL_ERROR "debian/changelog does not start with an entry for ${PROJECT_VERSION}")
  endif()
endif()
file(READ ${CMAKE_SOURCE_DIR}/cmake/package/${GAME_APP_ID}.metainfo.xml metainfo_text)
string(FIND "${metainfo_text}" "<release version=\"${PROJECT_VERSION}\"" release_at)
if(release_at LESS 0)
  message(FATAL_ERROR "cmake/package/${GAME_APP_ID}.metainfo.xml names no release ${PROJECT_VERSION}")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/package/${GAME_APP_ID}.metainfo.xml)

# The programs are built with fortified libc calls and a read-only relocation
# table resolved at start (sanitizer builds have their own checks and are
# never packaged), beside the flags a packager's build adds. They record only
# the shared libraries they call into (--as-needed), so the computed Depends
# names no library linked for nothing.
if(NOT ENGINE_SANITIZE)
  foreach(target engine game game_assets tour virusflood enginetour)
    target_compile_definitions(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)  # needs -O
  endforeach()
  foreach(program virusflood enginetour)
    target_link_options(${program} PRIVATE -Wl,-z,relro,-z,now -Wl,--as-needed)
  endforeach()
endif()
