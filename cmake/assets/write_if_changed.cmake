# write_if_changed(path text): write text to path only when it differs from
# what the file holds, so an unchanged result does not force a rebuild (the
# file's time is still brought up to date for the build's dependency check).
function(write_if_changed path text)
  if(EXISTS "${path}")
    file(READ "${path}" old)
  else()
    set(old "")
  endif()
  if(NOT old STREQUAL text)
    file(WRITE "${path}" "${text}")
  else()
    file(TOUCH_NOCREATE "${path}")
  endif()
endfunction()
