// path.h: the folder part of a '/'-separated path, for the backends that hand
// folders to the system (the directory search, the save's folder sync),
// opening and removing a file by its path, and on Windows the conversions
// between the engine's paths and the system's.
//
// Every path the engine takes or gives is UTF-8 text (on POSIX systems the
// bytes go to the system as they are). Windows names files in UTF-16 whatever
// its code page: there each path is converted at the system call and goes
// through the wide calls, so a user or folder name outside the code page
// (Cyrillic, Chinese) names the same file as the system shows. A path that is
// not valid UTF-8 names no file on Windows: opening it fails.
#pragma once

#include <cstddef>
#include <cstdio>
#ifdef _WIN32
#include <string>
#endif

namespace handheld {

// Copy the folder holding the last part of path into folder: everything before
// the last '/', "/" when that '/' is the first character, "." (the working
// directory) when there is none. False, folder unset, when it does not fit size
// bytes with its terminator.
bool path_folder(const char* path, char* folder, size_t size);

// Open the file at path with a mode of fopen ("rb", "wb", ...); null on failure.
std::FILE* path_open(const char* path, const char* mode);
// Remove the file at path; 0 or -1.
int path_remove(const char* path);

#ifdef _WIN32
// The path (UTF-8) in the wide form Windows takes at any length: absolute,
// backslashed, behind "\\?\" ("\\?\UNC\" for a network path \\server\share).
// Empty when the path is not valid UTF-8 or cannot be made absolute.
std::wstring path_long_form(const char* path);
// UTF-8 text as UTF-16, as it stands (relative paths stay relative); empty
// when it is not valid UTF-8.
std::wstring path_wide(const char* text);
// UTF-16 text from the system (a name it listed, a folder it named) as UTF-8;
// empty when it holds an unpaired surrogate, which UTF-8 cannot carry.
std::string path_utf8(const wchar_t* text);
#endif

}  // namespace handheld
