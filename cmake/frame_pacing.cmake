# bench/pacing.sh runs this program under a virtual X server: an empty scene
# through the real frame loop, logging when each frame was shown.
if(ENGINE_BENCH)
  add_executable(frame_pacing ${CMAKE_SOURCE_DIR}/bench/pacing/frame_pacing.cpp)
  target_link_libraries(frame_pacing PRIVATE engine)
  set_target_properties(frame_pacing PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
endif()
