# handheld_add_game(<name> SOURCES <file>... [ASSETS <file or folder>...] [TITLE <text>])
# A game on the installed engine, built for the platform the build is
# configured for; the same call in the same CMakeLists.txt for all three:
#  - natively (no toolchain file): the program <build>/<name>;
#  - with the toolchain <prefix>/lib/cmake/handheld/web.cmake: the page, the
#    folder <build>/<name>/ to put on any static host: index.html titled TITLE,
#    <name>.js and <name>.wasm, the engine's page script, style, icons and web
#    app manifest, and <name>.data holding the assets. The save folder
#    (save_folder_open) is kept in the browser's storage. A page opened from
#    file:// cannot load its .wasm: serve the folder, even locally;
#  - with the toolchain <prefix>/lib/cmake/handheld/windows.cmake:
#    <build>/<name>.exe, a window program linked statically (it needs only
#    system DLLs) carrying the engine's icon, version information (the
#    project's VERSION, TITLE as its description) and a DPI-aware manifest.
# ASSETS are files, or folders of files, the game reads by path at run time,
# named relative to the calling CMakeLists.txt's folder (or absolute: then
# under their own name). Natively and on Windows they are copied beside the
# program under the same relative path, in the browser they lie at that path
# in the page's file system, whose working folder is /: so
# image_load("pictures/ball.png") finds pictures/ball.png run from the build
# folder, and natively from the source folder too. TITLE (default: <name>)
# names the page and the .exe; the window's caption is the game's own
# (window_set_caption). A mistake in the call stops the configuration with a
# message naming it.
include_guard(GLOBAL)

# The relative path an asset takes beside the program.
function(_handheld_asset_place file out_var)
  if(IS_ABSOLUTE "${file}")
    get_filename_component(place "${file}" NAME)
  else()
    set(place "${file}")
  endif()
  set(${out_var} "${place}" PARENT_SCOPE)
endfunction()

# Every file the ASSETS name, folders expanded, as "<absolute source>|<place>".
function(_handheld_asset_files out_var)
  set(files "")
  foreach(asset ${ARGN})
    get_filename_component(source "${asset}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    _handheld_asset_place("${asset}" place)
    if(IS_DIRECTORY "${source}")
      file(GLOB_RECURSE inner CONFIGURE_DEPENDS RELATIVE "${source}" "${source}/*")
      foreach(name ${inner})
        list(APPEND files "${source}/${name}|${place}/${name}")
      endforeach()
    elseif(EXISTS "${source}")
      list(APPEND files "${source}|${place}")
    else()
      message(FATAL_ERROR "handheld_add_game: the asset ${asset} does not exist (${source})")
    endif()
  endforeach()
  set(${out_var} "${files}" PARENT_SCOPE)
endfunction()

# Natively and on Windows: the assets copied beside the program, again when one changes.
function(_handheld_copy_assets name folder)
  set(copies "")
  foreach(entry ${ARGN})
    string(REPLACE "|" ";" pair "${entry}")
    list(GET pair 0 source)
    list(GET pair 1 place)
    add_custom_command(OUTPUT "${folder}/${place}" DEPENDS "${source}"
      COMMAND ${CMAKE_COMMAND} -E copy_if_different "${source}" "${folder}/${place}" VERBATIM)
    list(APPEND copies "${folder}/${place}")
  endforeach()
  if(copies)
    add_custom_target(${name}_assets ALL DEPENDS ${copies})
    add_dependencies(${name} ${name}_assets)
  endif()
endfunction()

# The page: the engine's page files (the list the engine installs beside
# this file's folder, handheld_web_page.cmake), the templates filled in with
# the game's name and title, the assets preloaded into the page's file system.
function(_handheld_web_game name folder title)
  string(REPLACE "&" "&amp;" GAME_TITLE_HTML "${title}")
  string(REPLACE "<" "&lt;" GAME_TITLE_HTML "${GAME_TITLE_HTML}")
  string(REPLACE ">" "&gt;" GAME_TITLE_HTML "${GAME_TITLE_HTML}")
  string(REPLACE "\"" "&quot;" GAME_TITLE_HTML "${GAME_TITLE_HTML}")
  string(REPLACE "\\" "\\\\" GAME_TITLE_JSON "${title}")
  string(REPLACE "\"" "\\\"" GAME_TITLE_JSON "${GAME_TITLE_JSON}")
  set(GAME_NAME "${name}")
  foreach(file ${HANDHELD_WEB_PAGE_FILES})
    set(source "${HANDHELD_WEB_PAGE_DIR}/${file}")
    if(file MATCHES "\\.in$")
      string(REGEX REPLACE "\\.in$" "" written "${file}")
      configure_file("${source}" "${folder}/${written}" @ONLY)
    else()
      configure_file("${source}" "${folder}/${file}" COPYONLY)
    endif()
  endforeach()
  set(options ${HANDHELD_WEB_LINK_OPTIONS})
  set(sources "")
  foreach(entry ${ARGN})
    string(REPLACE "|" ";" pair "${entry}")
    list(GET pair 0 source)
    list(GET pair 1 place)
    string(REPLACE "@" "@@" packed_source "${source}")  # the packer's own escape of its separator
    string(REPLACE "@" "@@" packed_place "${place}")
    list(APPEND options "SHELL:--preload-file \"${packed_source}@/${packed_place}\"")
    list(APPEND sources "${source}")
  endforeach()
  target_link_options(${name} PRIVATE ${options})
  if(sources)
    set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${sources})  # a changed asset links the page again
  endif()
  set_target_properties(${name} PROPERTIES SUFFIX ".js")  # the page is ours: no page generated by the compiler
endfunction()

# The .exe's resources: icon, version information and manifest.
function(_handheld_windows_game name title)
  set(RC_NAME "${name}")
  string(REPLACE "\"" "\"\"" RC_DESCRIPTION "${title}")  # a quote in a resource string is doubled
  set(RC_PRODUCT "${RC_DESCRIPTION}")
  set(RC_ICON "${HANDHELD_WINDOWS_DIR}/icon.ico")
  set(RC_MANIFEST "${HANDHELD_WINDOWS_DIR}/program.manifest")
  set(version "${PROJECT_VERSION}")
  if(NOT version MATCHES "^[0-9]+(\\.[0-9]+)*$")
    set(version 0.0.0)
  endif()
  string(REPLACE "." ";" parts "${version}.0.0")
  list(GET parts 0 PROJECT_VERSION_MAJOR)
  list(GET parts 1 PROJECT_VERSION_MINOR)
  list(GET parts 2 PROJECT_VERSION_PATCH)
  set(PROJECT_VERSION "${version}")
  set(rc "${CMAKE_CURRENT_BINARY_DIR}/${name}.rc")
  configure_file("${HANDHELD_WINDOWS_DIR}/program.rc.in" "${rc}" @ONLY)
  target_sources(${name} PRIVATE "${rc}")
  set_property(SOURCE "${rc}" APPEND PROPERTY OBJECT_DEPENDS "${RC_ICON};${RC_MANIFEST}")
  target_link_options(${name} PRIVATE -mwindows -static)
endfunction()

function(handheld_add_game name)
  cmake_parse_arguments(GAME "" "TITLE" "SOURCES;ASSETS" ${ARGN})
  if(GAME_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "handheld_add_game(${name}): unknown arguments ${GAME_UNPARSED_ARGUMENTS} "
                        "(it takes SOURCES, ASSETS and TITLE)")
  endif()
  if(NOT GAME_SOURCES)
    message(FATAL_ERROR "handheld_add_game(${name}): no SOURCES")
  endif()
  if(NOT DEFINED GAME_TITLE)
    set(GAME_TITLE "${name}")
  endif()
  _handheld_asset_files(assets ${GAME_ASSETS})
  add_executable(${name} ${GAME_SOURCES})
  target_link_libraries(${name} PRIVATE handheld::engine)
  if(HANDHELD_PLATFORM STREQUAL "web")
    set(folder "${CMAKE_CURRENT_BINARY_DIR}/${name}")
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${folder}")
    _handheld_web_game(${name} "${folder}" "${GAME_TITLE}" ${assets})
    return()
  endif()
  set(folder "${CMAKE_CURRENT_BINARY_DIR}")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${folder}")
  if(HANDHELD_PLATFORM STREQUAL "windows")
    _handheld_windows_game(${name} "${GAME_TITLE}")
  endif()
  _handheld_copy_assets(${name} "${folder}" ${assets})
endfunction()
