# The Windows build's libraries: SDL 1.2 cross-built as a static library into
# the prefix the toolchain file searches (tools/windows/build.sh), linked with the system
# libraries it calls. giflib and libpng are found there through the
# toolchain's search root. The program's own main stays main: SDL's window
# class takes the module handle itself, so SDL's entry library is not needed.
# The engine's own system calls: shell32, ole32 and uuid for the user's
# application data folder (SHGetKnownFolderPath), shell32 for the command line
# read as UTF-16 (CommandLineToArgvW).
find_library(ENGINE_WIN32_SDL_BUILT SDL REQUIRED)
find_path(ENGINE_WIN32_SDL_INCLUDE SDL/SDL.h REQUIRED)
# SDL's objects carry, in their .drectve sections, the request to export each
# of its calls, as a DLL of SDL would: a program linked with them statically
# would export them all as its own. The programs link a copy without those
# sections, made again whenever the built library changes.
set(ENGINE_WIN32_SDL "${CMAKE_BINARY_DIR}/sdl/libSDL.a")
if(NOT EXISTS "${ENGINE_WIN32_SDL}" OR "${ENGINE_WIN32_SDL_BUILT}" IS_NEWER_THAN "${ENGINE_WIN32_SDL}")
  file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/sdl")
  execute_process(COMMAND ${CMAKE_OBJCOPY} --remove-section=.drectve "${ENGINE_WIN32_SDL_BUILT}" "${ENGINE_WIN32_SDL}"
                  RESULT_VARIABLE sdl_copied)
  if(NOT sdl_copied EQUAL 0)
    message(FATAL_ERROR "could not copy ${ENGINE_WIN32_SDL_BUILT} without its export requests")
  endif()
endif()
add_library(PkgConfig::SDL INTERFACE IMPORTED)
set_target_properties(PkgConfig::SDL PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${ENGINE_WIN32_SDL_INCLUDE}"
  INTERFACE_LINK_LIBRARIES "${ENGINE_WIN32_SDL};user32;gdi32;winmm;dxguid;shell32;ole32;uuid")
# One .exe that needs only system DLLs: the C and C++ runtimes linked in.
add_link_options(-static)
