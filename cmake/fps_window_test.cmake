# Helper program of the frame-rate overlay's window test
# (tests/fps_window_test.sh): a window with the console and the overlay on,
# and a reader of the digits in a grab of it.
if(ENGINE_TESTS)
  add_executable(fps_overlay ${CMAKE_SOURCE_DIR}/tests/tools/fps_overlay.cpp)
  target_link_libraries(fps_overlay PRIVATE engine)
  set_target_properties(fps_overlay PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
endif()
