// regular_file.h: opening a file for reading only when it is a regular file,
// for the whole-file reads and the save slot.
//
// A named pipe, a device or a folder can block an open or a read for good (a
// pipe's open waits for a writer) or has no size to read up to. These calls
// look at what a path names without waiting on it: on POSIX systems the path
// is opened without blocking and the open descriptor examined (so the file
// looked at is the one read), on Windows the path's attributes are examined
// before and the open handle's type after the open. Anything but a regular
// file is refused; nothing else is changed.
#pragma once

#include <cstdint>
#include <cstdio>

namespace handheld {

// ---------------------------------------------------------------------------
// Calls
// ---------------------------------------------------------------------------

// Open path for binary reading; null when it cannot be opened or is not a regular file.
std::FILE* regular_file_open(const char* path);
// The length of the regular file at path in bytes; -1 when it is missing, not
// a regular file, or cannot be examined. Nothing is read.
int64_t regular_file_size(const char* path);

}  // namespace handheld
