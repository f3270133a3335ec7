# The window-less unit tests built for the browser's runtime and run under
# Node: the same sources, so wasm32's integer sizes and memory behaviour meet
# the decoders, the blitters, sprites, text and the board. GoogleTest is built from the
# sources Debian ships with libgtest-dev. The files and the test names the
# runtime cannot run are left out in cmake/unit_tests.cmake, with their reasons.
# Node runs the tests without its own fetch, which the runtime would take for a
# browser when loading the .wasm file.
enable_testing()
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest/googletest "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)
target_compile_options(gtest PRIVATE -w)

add_library(JPEG::JPEG STATIC IMPORTED)
set_target_properties(JPEG::JPEG PROPERTIES IMPORTED_LOCATION "${ENGINE_WEB_LIBS}/lib/libjpeg.a"
                      INTERFACE_INCLUDE_DIRECTORIES "${ENGINE_WEB_LIBS}/include")

include(cmake/unit_tests.cmake)
# engine_tests links the engine alone; program_tests the game (the tour's
# tests are left out there, and its library is not linked).
foreach(name engine_tests program_tests)
  if(name STREQUAL engine_tests)
    add_executable(${name} ${ENGINE_TEST_SOURCES})
    target_link_libraries(${name} PRIVATE engine gtest gtest_main JPEG::JPEG)
  else()
    add_executable(${name} ${PROGRAM_TEST_SOURCES})
    target_link_libraries(${name} PRIVATE game gtest gtest_main JPEG::JPEG)
  endif()
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  # The tests' process-exit seam throws; the test runner reads its fixtures
  # from the source tree through Node's file system.
  target_compile_options(${name} PRIVATE -fexceptions)
  target_link_options(${name} PRIVATE -fexceptions -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=node
                      -sEXIT_RUNTIME=1)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  add_test(NAME ${name}_node
           COMMAND node --no-experimental-fetch ${CMAKE_BINARY_DIR}/${name}.js --gtest_filter=${UNIT_TEST_FILTER})
  set_tests_properties(${name}_node PROPERTIES WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} TIMEOUT 300)
endforeach()
