// path.h: the folder part of a '/'-separated path, for the backends that hand
// folders to the system (the directory search, the save's folder sync), and on
// Windows the form of a path that is not cut at MAX_PATH (260 characters).
#pragma once

#include <cstddef>
#ifdef _WIN32
#include <string>
#endif

namespace handheld {

// Copy the folder holding the last part of path into folder: everything before
// the last '/', "/" when that '/' is the first character, "." (the working
// directory) when there is none. False, folder unset, when it does not fit size
// bytes with its terminator.
bool path_folder(const char* path, char* folder, size_t size);

#ifdef _WIN32
// The path (in the ANSI code page) in the wide form Windows takes at any
// length: absolute, backslashed, behind "\\?\" ("\\?\UNC\" for a network path
// \\server\share). Empty when the path cannot be converted.
std::wstring path_long_form(const char* path);
#endif

}  // namespace handheld
