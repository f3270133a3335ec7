# Windows targets: the game is a window program (no console of its own), and
# with ENGINE_WIN32_TESTS the unit tests are two console programs,
# engine_tests.exe (the engine's) and program_tests.exe (the game's and the
# tour's), run under Wine by tests/win32/wine_test.sh.
option(ENGINE_WIN32_TESTS "Build the unit tests as a Windows console program" OFF)
target_link_options(virusflood PRIVATE -mwindows)
target_link_options(enginetour PRIVATE -mwindows)

# Each program carries its own icon (the game's assets/icon.ico, the tour's
# tour/assets/icon.ico, written by the picture generator from the same
# drawings as their icon_<size>.png), its version information and a manifest
# that declares it DPI aware. Neither exports anything (SDL's export requests
# are taken out of the copy they link, cmake/win32/libraries.cmake).
enable_language(RC)
set(RC_MANIFEST "${CMAKE_SOURCE_DIR}/cmake/win32/program.manifest")
set(RC_PRODUCT "Virus Flood")
foreach(program virusflood enginetour)
  set(RC_NAME ${program})
  if(program STREQUAL "virusflood")
    set(RC_DESCRIPTION "Virus Flood")
    set(RC_ICON "${CMAKE_SOURCE_DIR}/assets/icon.ico")
    set(RC_COMMENTS "A puzzle game: flood the board of viruses from the bottom-left corner")
  else()
    set(RC_DESCRIPTION "Virus Flood engine tour")
    set(RC_ICON "${CMAKE_SOURCE_DIR}/tour/assets/icon.ico")
    set(RC_COMMENTS "A tour of the Virus Flood engine: tiles, sprites, text, pictures, vectors, sound, letters")
  endif()
  configure_file(${CMAKE_SOURCE_DIR}/cmake/win32/program.rc.in ${GENERATED_DIR}/${program}.rc @ONLY)
  target_sources(${program} PRIVATE ${GENERATED_DIR}/${program}.rc)
  set_property(SOURCE ${GENERATED_DIR}/${program}.rc APPEND PROPERTY OBJECT_DEPENDS "${RC_ICON};${RC_MANIFEST}")
endforeach()

if(ENGINE_WIN32_TESTS)
  find_package(GTest REQUIRED)
  find_package(JPEG REQUIRED)
  # The shared unit tests and those of the Windows backends (tests/win32/),
  # less the *_posix_test.cpp files (cmake/unit_tests.cmake).
  include(${CMAKE_SOURCE_DIR}/cmake/unit_tests.cmake)
  add_executable(engine_tests ${ENGINE_TEST_SOURCES})
  target_link_libraries(engine_tests PRIVATE engine)
  add_executable(program_tests ${PROGRAM_TEST_SOURCES})
  target_link_libraries(program_tests PRIVATE game tour)
  foreach(name engine_tests program_tests)
    target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main JPEG::JPEG)
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    # The tests set environment variables and read heap statistics the glibc way.
    target_compile_options(${name} PRIVATE -include ${CMAKE_SOURCE_DIR}/cmake/win32/posix_compat.h)
    target_compile_definitions(${name} PRIVATE _USE_MATH_DEFINES)  # M_PI in strict C++
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  endforeach()
endif()
