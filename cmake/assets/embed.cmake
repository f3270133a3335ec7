# embed_files(<name> DIR <folder> TABLE <entry>... [HEADER <header> RECORD <type>] COMMENT <text>)
# Generates <build>/generated/<name>.cpp at build time: every file of the
# table (entries NAME:file[,file...], files read from DIR) as a constant byte
# array with its record, by cmake/assets/embed_files.cmake; rebuilt when a
# file or the table changes. HEADER and RECORD name the header the records are
# declared in and their type (default assets/assets.h and EmbeddedAsset).
# Sets <name>_SOURCE to the generated source's path.
function(embed_files name)
  cmake_parse_arguments(EMBED "" "DIR;HEADER;RECORD;COMMENT" "TABLE" ${ARGN})
  set(files "")
  foreach(entry ${EMBED_TABLE})
    string(REGEX REPLACE "^[^:]*:" "" listed "${entry}")
    string(REPLACE "," ";" listed "${listed}")
    foreach(f ${listed})
      list(APPEND files "${EMBED_DIR}/${f}")
    endforeach()
  endforeach()
  # The table goes to the script through a file, so no quoting games on the command line.
  set(table "${GENERATED_DIR}/${name}_table.txt")
  string(REPLACE ";" "\n" text "${EMBED_TABLE}")
  file(CONFIGURE OUTPUT "${table}" CONTENT "${text}\n")
  set(naming "")
  if(EMBED_HEADER)
    list(APPEND naming -DHEADER=${EMBED_HEADER})
  endif()
  if(EMBED_RECORD)
    list(APPEND naming -DRECORD=${EMBED_RECORD})
  endif()
  set(source "${GENERATED_DIR}/${name}.cpp")
  add_custom_command(
    OUTPUT "${source}"
    COMMAND ${CMAKE_COMMAND} -DASSET_DIR=${EMBED_DIR} -DTABLE=${table} -DOUTPUT=${source} ${naming}
            -P ${CMAKE_SOURCE_DIR}/cmake/assets/embed_files.cmake
    DEPENDS ${files} "${table}"
            "${CMAKE_SOURCE_DIR}/cmake/assets/embed_files.cmake"
            "${CMAKE_SOURCE_DIR}/cmake/assets/write_if_changed.cmake"
    COMMENT "${EMBED_COMMENT}"
    VERBATIM)
  set(${name}_SOURCE "${source}" PARENT_SCOPE)
endfunction()
