# Helper program of the real-window test (tests/window_test.sh): sends a
# window the close box's request.
if(ENGINE_TESTS AND ENGINE_PLATFORM STREQUAL "x11")
  find_package(X11 REQUIRED)
  add_executable(wm_delete_window ${CMAKE_SOURCE_DIR}/tests/tools/wm_delete_window.cpp)
  target_link_libraries(wm_delete_window PRIVATE X11::X11)
  set_target_properties(wm_delete_window PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
endif()
