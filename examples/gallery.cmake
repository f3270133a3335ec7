# The gallery of the browser build: <build>/examples/index.html lists every
# example in the order of the list, each with its screenshot, the one-line
# description its opening comment gives (the comment's first sentence, after
# "<name>.cpp: "), a link to its page (<name>/index.html, which
# handheld_add_game writes) and a link to its source, shown as a page of its
# own (source/<name>.html), and the page's icon (page/icon.png). Written when
# the build is configured; a changed example or screenshot configures it again.
set(gallery "${CMAKE_CURRENT_BINARY_DIR}")

function(_gallery_escape text out_var)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  string(REPLACE "\"" "&quot;" text "${text}")
  set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

# The first paragraph of the example's opening comment, its lines joined,
# after "<name>.cpp: ": one sentence saying what the example shows.
function(_gallery_description name out_var)
  file(READ "${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp" code)
  string(REGEX MATCH "^//[^\n]*(\n//[^\n]+)*" text "${code}")  # up to the first empty comment line
  string(REGEX REPLACE "\n// ?" " " text "${text}")
  if(NOT text MATCHES "^// ${name}\\.cpp: (.+\\.)$")
    message(FATAL_ERROR "examples/${name}.cpp does not open with \"// ${name}.cpp: what it shows.\"")
  endif()
  set(${out_var} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

# Every build reads the descriptions, so an example without one stops the
# configuration wherever it is built; the browser build writes the gallery.
get_property(example_names GLOBAL PROPERTY EXAMPLE_NAMES)
foreach(name ${example_names})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp")
  _gallery_description(${name} description)
  set(description_${name} "${description}")
endforeach()
if(NOT ENGINE_PLATFORM STREQUAL "web")
  return()
endif()

set(GALLERY_ENTRIES "")
foreach(name ${example_names})
  set(source "${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp")
  set(shot "${CMAKE_CURRENT_SOURCE_DIR}/shots/${name}.png")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${shot}")
  _gallery_escape("${description_${name}}" description)
  string(SUBSTRING "${description}" 0 1 first)
  string(SUBSTRING "${description}" 1 -1 rest)
  string(TOUPPER "${first}" first)
  set(description "${first}${rest}")
  configure_file("${shot}" "${gallery}/shots/${name}.png" COPYONLY)
  file(READ "${source}" code)
  _gallery_escape("${code}" GALLERY_CODE)
  set(GALLERY_NAME "${name}")
  configure_file("${CMAKE_CURRENT_SOURCE_DIR}/gallery/source.html.in" "${gallery}/source/${name}.html" @ONLY)
  string(APPEND GALLERY_ENTRIES
    "<li>\n"
    "  <a href=\"${name}/index.html\"><img src=\"shots/${name}.png\" width=\"240\" height=\"320\" alt=\"${name}\"></a>\n"
    "  <h2><a href=\"${name}/index.html\">${name}</a></h2>\n"
    "  <p>${description}</p>\n"
    "  <p class=\"links\"><a href=\"${name}/index.html\">play</a> · <a href=\"source/${name}.html\">${name}.cpp</a></p>\n"
    "</li>\n")
endforeach()
configure_file("${CMAKE_CURRENT_SOURCE_DIR}/gallery/index.html.in" "${gallery}/index.html" @ONLY)
configure_file("${CMAKE_CURRENT_SOURCE_DIR}/gallery/gallery.css" "${gallery}/gallery.css" COPYONLY)
