# The engine's reference, installed with the development files (the engine
# component): the one-page cheatsheet of every public call, and the API
# reference Doxygen makes from the public headers (`make docs`, into this
# build's docs/html), when it has been made. Both under share/doc/handheld/.
install(FILES ${CMAKE_SOURCE_DIR}/docs/CHEATSHEET.md DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${ENGINE_PACKAGE}
  COMPONENT engine)
install(DIRECTORY ${CMAKE_BINARY_DIR}/docs/html/ DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${ENGINE_PACKAGE}/reference
  COMPONENT engine OPTIONAL)
