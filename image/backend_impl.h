// backend_impl.h: every call an image backend provides: the platform's
// directory search by wildcard pattern (image internal).
//
// file.cpp reaches the file system's folders only through the call below. A
// backend is a source whose name ends in a platform's suffix (CMakeLists.txt
// picks them, docs/ARCHITECTURE.md says how to add one): dir_search_posix.cpp
// and dir_search_win32.cpp.
//
// A pattern is a directory part and a last part: "pictures/*.gif" searches the
// folder "pictures" for names matching "*.gif"; a pattern without a '/' searches
// the current working directory. In the last part `*` matches any run of
// characters (the empty run too, and a leading '.'), `?` exactly one
// character, and every other character only itself (no brackets, no escapes);
// names are compared byte for byte, as the file system spells them. Files and
// folders are both visited, in the order the file system lists them; `.` and
// `..` never are. The directory part must be shorter than 4096 bytes.
#pragma once

namespace handheld {

// Receives one matching name (without the directory part) and the caller's pointer.
using DirVisit = void (*)(const char* name, void* user);

// Visits every name in the pattern's directory that matches the pattern's last part (`*` any run, `?` one
// character); `.` and `..` are never visited. 0 when the directory cannot be searched, 1 otherwise.
int dir_search(const char* pattern, DirVisit visit, void* user);

}  // namespace handheld
