# The one list of unit tests, used by every build of them (the native one in
# tests/CMakeLists.txt, the browser's in cmake/web/tests.cmake, the Windows
# one in cmake/win32/targets.cmake). The tests are two programs: engine_tests,
# the engine's own tests, which link the engine alone; and program_tests, the
# game's and the tour's (and the game's pictures and sounds), which link them.
# It sets
#   ENGINE_TEST_SOURCES   tests/<engine folder>/*.cpp (and on Windows
#                         tests/win32/*.cpp) and tests/support/*.cpp
#   PROGRAM_TEST_SOURCES  tests/game, tests/tour and tests/assets *.cpp and
#                         tests/support/*.cpp
#   (each less the files this platform leaves out)
#   UNIT_TEST_FILTER      a --gtest_filter value that leaves out the named tests
#                         this platform cannot run, empty when it runs them all
# A platform leaves tests out here only, each with its reason.
set(_dir ${CMAKE_SOURCE_DIR}/tests)
# A folder of tests per engine folder (tests/base, tests/image, ...) and per
# program (tests/game, tests/tour, and tests/assets for the game's pictures
# and sounds), and tests/support with the shared fixtures. Not unit tests:
# the fuzz targets (tests/fuzz), the examples' shot driver (tests/examples), the outside program of the install check
# (tests/install), the helper programs of the window tests (tests/tools); the
# Windows backends' tests (tests/win32) are added below.
file(GLOB _all CONFIGURE_DEPENDS ${_dir}/*/*.cpp)
list(FILTER _all EXCLUDE REGEX "^${_dir}/(examples|fuzz|install|tools|win32)/")
set(ENGINE_TEST_SOURCES ${_all})
list(FILTER ENGINE_TEST_SOURCES EXCLUDE REGEX "^${_dir}/(game|tour|assets)/")
set(PROGRAM_TEST_SOURCES ${_all})
list(FILTER PROGRAM_TEST_SOURCES INCLUDE REGEX "^${_dir}/(game|tour|assets|support)/")
set(_files_left_out)  # paths under tests/
set(_tests_left_out)  # GoogleTest name patterns

if(ENGINE_PLATFORM STREQUAL "web")
  # The browser's runtime under Node, with no window:
  list(APPEND _files_left_out
    # need a video surface or the frame loop's SDL input (the browser test
    # covers them in a real page)
    platform/frame_test.cpp platform/frame_switches_test.cpp platform/input_test.cpp platform/pads_test.cpp game/game_test.cpp game/cursor_test.cpp
    platform/keyboard_test.cpp save/capture_test.cpp
    game/game_sound_test.cpp game/game_tunes_test.cpp tour/tour_test.cpp tour/tour_posix_test.cpp tour/tour_sound_page_test.cpp
    # starts the engine in a forked child: the runtime has no processes
    platform/frame_posix_test.cpp
    # reads the C library's heap statistics (mallinfo2, which the runtime lacks)
    render/compose_test.cpp
    # its heap counter needs the native linker's wrapping of the C allocator
    image/decoder_bounds_posix_test.cpp
    # compares the tour's embedded sounds with the game's: the browser's unit
    # tests link the game's library only, not the tour's
    tour/tour_sounds_test.cpp
    # the tour's fixture after what a game leaves: the tour's tests are left
    # out above, and its library is not linked
    tour/engine_reset_test.cpp
    # runs the mixer on a thread of its own: the runtime is built without threads
    audio/audio_threads_test.cpp
    # open the sound device: the runtime under Node has none (the browser test
    # hears the page's)
    audio/audio_device_test.cpp audio/audio_device_posix_test.cpp
    # captures standard output and error through GoogleTest, whose redirection
    # of the file descriptors the runtime does not have
    base/command_line_read_test.cpp)
  list(APPEND _tests_left_out
    # capture through the frame loop, which starts the video
    "*StrokeCapture*" "*StrokeBox*"
    # plays the game to a marked board through the frame loop, which starts the video
    MarksTest.AMarkedBoardIsReadByShapeWithoutColourVision
    # play the game, end it and start it again through the frame loop, which
    # starts the video (the browser test reloads a real page)
    "KeepGame.*"
    # kill a forked writer (the engine's and the game's), save past a named
    # pipe in a forked child: the runtime has no processes
    Save.KilledWriterLeavesOneWholeBlock KeepKilled.AKilledWriteLeavesAWholeRecord "Save/SaveLeftThere.*"
    # reads a file without a size through /proc/self/fd, which does not exist there
    FileRead.NoSizeFails
    # named pipes: a page has no pipes, and Node's file calls under the runtime
    # open a pipe blocking whatever the flags say
    FileRead.NotARegularFileFails FileRead.NamedPipeNeverBlocks AudioWavFile.NamedPipeIsRefusedAtOnce
    # a 3 GB sparse file: the runtime's file offsets stop at 2 GB
    FileRead.HugeSparseFileIsSizedNotRead)
elseif(ENGINE_PLATFORM STREQUAL "win32")
  # The Windows backends' own tests.
  file(GLOB _win32 CONFIGURE_DEPENDS ${_dir}/win32/*.cpp)
  list(APPEND ENGINE_TEST_SOURCES ${_win32})
  # Tests that fork, pipe or read /proc live in *_posix_test.cpp: every one
  # is left out here.
  file(GLOB _files_left_out RELATIVE ${_dir} CONFIGURE_DEPENDS
       ${_dir}/*/*_posix_test.cpp)
endif()

foreach(_file IN LISTS _files_left_out)
  if(NOT EXISTS ${_dir}/${_file})
    message(FATAL_ERROR "cmake/unit_tests.cmake leaves out tests/${_file}, which does not exist")
  endif()
  list(REMOVE_ITEM ENGINE_TEST_SOURCES ${_dir}/${_file})
  list(REMOVE_ITEM PROGRAM_TEST_SOURCES ${_dir}/${_file})
endforeach()
set(UNIT_TEST_FILTER "")
if(_tests_left_out)
  list(JOIN _tests_left_out ":" UNIT_TEST_FILTER)
  set(UNIT_TEST_FILTER "-${UNIT_TEST_FILTER}")
endif()
