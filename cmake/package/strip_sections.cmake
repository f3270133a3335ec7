# Run by CPack on the staged package tree after CPACK_STRIP_FILES stripped
# it: removes the .comment and .note sections (the compiler's name and
# version) from the programs, as Debian's own packaging tools do.
file(GLOB programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/games/*")
foreach(program IN LISTS programs)
  execute_process(COMMAND ${CPACK_STRIP_SECTIONS_PROGRAM} --remove-section=.comment --remove-section=.note ${program}
    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
