// path.h: the folder part of a '/'-separated path, for the backends that hand
// folders to the system (the directory search, the save's folder sync).
#pragma once

#include <cstddef>

namespace handheld {

// Copy the folder holding the last part of path into folder: everything before
// the last '/', "/" when that '/' is the first character, "." (the working
// directory) when there is none. False, folder unset, when it does not fit size
// bytes with its terminator.
bool path_folder(const char* path, char* folder, size_t size);

}  // namespace handheld
