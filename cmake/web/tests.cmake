# The window-less unit tests built for the browser's runtime and run under
# Node: the same sources, so wasm32's integer sizes and memory behaviour meet
# the decoders, the blitters, sprites, text and the board. GoogleTest is built from the
# sources Debian ships with libgtest-dev. Left out: the tests that need a video
# surface or the frame loop's SDL input (frame, input, game flow and the engine
# tour, which the browser test covers in a real page), and the compositor's,
# which reads the C library's heap statistics (mallinfo2, which the browser's
# runtime lacks).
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

file(GLOB WEB_TEST_SOURCES CONFIGURE_DEPENDS tests/*.cpp tests/support/*.cpp)
list(FILTER WEB_TEST_SOURCES EXCLUDE REGEX ".*/tests/(frame|input|game|compose|tour|tour_posix|decoder_bounds_posix)_test\\.cpp$")
add_executable(engine_tests ${WEB_TEST_SOURCES})
target_link_libraries(engine_tests PRIVATE game gtest gtest_main JPEG::JPEG)
target_include_directories(engine_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
# The tests' process-exit seam throws; the test runner reads its fixtures
# from the source tree through Node's file system.
target_compile_options(engine_tests PRIVATE -fexceptions)
target_link_options(engine_tests PRIVATE -fexceptions -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=node
                    -sEXIT_RUNTIME=1)
set_target_properties(engine_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
# Also left out, by name: the stroke tests that capture through the frame
# loop (they start the video), the save test that kills a forked writer (the
# browser's runtime has no processes) and the read of a file without a size
# (its stand-in, /proc/self/fd, does not exist there), and the named-pipe
# cases of the file helpers: a page has no pipes, and Node's file calls under
# the runtime open a pipe blocking whatever the flags say; and the 3 GB sparse
# file (the runtime's file offsets stop at 2 GB). The decoder bounds' heap
# counter is left out with its file: it needs the native linker's wrapping of
# the C allocator.
set(WEB_TEST_FILTER "-*StrokeCapture*:*StrokeBox*:Save.KilledWriterLeavesOneWholeBlock:FileRead.NoSizeFails:FileRead.NotARegularFileFails:FileRead.NamedPipeNeverBlocks:FileRead.HugeSparseFileIsSizedNotRead")
add_test(NAME engine_tests_node
         COMMAND node --no-experimental-fetch ${CMAKE_BINARY_DIR}/engine_tests.js --gtest_filter=${WEB_TEST_FILTER})
set_tests_properties(engine_tests_node PROPERTIES WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} TIMEOUT 300)
