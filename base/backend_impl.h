// backend_impl.h: every call a base backend provides (base internal).
//
// A backend is a source whose name ends in a platform's suffix (CMakeLists.txt
// picks them, docs/ARCHITECTURE.md says how to add one). Here the backends
// give where a program's standard output goes when it has no console of its
// own (console_attach_posix.cpp, console_attach_win32.cpp), and define the
// public calls of path.h (path_posix.cpp, path_win32.cpp) and of
// regular_file.h (regular_file_posix.cpp, regular_file_win32.cpp).
#pragma once

namespace handheld {

// On Windows a window program started from a console writes to that console
// (an output redirected to a file or pipe is kept); elsewhere nothing changes.
void console_attach();

}  // namespace handheld
