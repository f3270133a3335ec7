# embed_files(<name> DIR <folder> TABLE <entry>... [HEADER <header> RECORD <type>]
#             [NAMESPACE <namespace>] [COMMENT <text>])
# Generates <name>.cpp at build time, in GENERATED_DIR (default
# <current build folder>/generated): every file of the table (entries
# NAME:file[,file...], files read from DIR) as a constant byte array with its
# record, by embed_files.cmake beside this file; rebuilt when a file or the
# table changes. One file gives `const RECORD NAME`, several an array
# `const RECORD NAME[count]`; each array holds 8 zero bytes past the file's.
# HEADER is included by the generated source and declares the records and
# their type, a struct of `const uint8_t* data` and `uint32_t size` (default
# assets/assets.h and EmbeddedAsset, the game's); NAMESPACE, when given, holds
# the records. Sets <name>_SOURCE to the generated source's path: add it to a
# target's sources. The installed engine's CMake package provides this
# function (find_package(handheld) includes it).
#
# The script includes this file too: the table's entries and the defaults are
# read by embed_entry and embed_default below, one way for both.

# Split one table entry, NAME:file[,file...], into its name and its list of files.
function(embed_entry entry name_var files_var)
  string(REGEX MATCH "^[^:]*" name "${entry}")
  string(REGEX REPLACE "^[^:]*:" "" files "${entry}")
  string(REPLACE "," ";" files "${files}")
  set(${name_var} "${name}" PARENT_SCOPE)
  set(${files_var} "${files}" PARENT_SCOPE)
endfunction()

# Give the variable its default value when it is empty or not set.
macro(embed_default var value)
  if(NOT ${var})
    set(${var} "${value}")
  endif()
endmacro()

function(embed_files name)
  cmake_parse_arguments(EMBED "" "DIR;HEADER;RECORD;NAMESPACE;COMMENT" "TABLE" ${ARGN})
  set(scripts "${CMAKE_CURRENT_FUNCTION_LIST_DIR}")  # embed_files.cmake lies beside this file
  embed_default(GENERATED_DIR "${CMAKE_CURRENT_BINARY_DIR}/generated")
  embed_default(EMBED_COMMENT "Embedding ${name}")
  set(files "")
  foreach(entry ${EMBED_TABLE})
    embed_entry("${entry}" entry_name listed)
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
  if(EMBED_NAMESPACE)
    list(APPEND naming -DNAMESPACE=${EMBED_NAMESPACE})
  endif()
  set(source "${GENERATED_DIR}/${name}.cpp")
  add_custom_command(
    OUTPUT "${source}"
    COMMAND ${CMAKE_COMMAND} -DASSET_DIR=${EMBED_DIR} -DTABLE=${table} -DOUTPUT=${source} ${naming}
            -P ${scripts}/embed_files.cmake
    DEPENDS ${files} "${table}"
            "${scripts}/embed.cmake"
            "${scripts}/embed_files.cmake"
            "${scripts}/write_if_changed.cmake"
    COMMENT "${EMBED_COMMENT}"
    VERBATIM)
  set(${name}_SOURCE "${source}" PARENT_SCOPE)
endfunction()
