// file.h: reading a whole file into memory and listing names by pattern.
//
// file_read_all reads a file into one heap block owned by a FileBuffer, whose
// bytes can then go to the in-memory loaders (GIF, JPEG, PNG). It reads in
// pieces of FILE_PIECE_SIZE bytes and fails with 0 when any piece comes up
// short, the last one included (a file that shrank while it was read), when
// the path names anything but a regular file (a folder, a named pipe, a
// device: refused without waiting on it, so a pipe with no writer never
// blocks), when the file is 2 GiB or more (refused before anything is
// allocated or read), when the path cannot be opened or the block cannot be
// allocated; load_failure_reason (base/load_failure.h) then says which. A zero-length
// file is read: size 0 and a valid (one-byte) block. The stream stays open
// until file_release, which is the clean-up after success and failure alike:
// on failure the record keeps what was set so far. An unopenable path leaves
// `file` null and `size` and `data` as they were, so a record that started
// zeroed is released without effect.
//
// file_size_at gives the length of the regular file at a path without opening
// or reading it, so a caller can refuse a file by its size first; -1 for a
// missing path or anything but a regular file.
//
// find_files lists the names that match a pattern ("pictures/*.gif"; `*` any
// run, `?` one character, see image/backend_impl.h) into FOUND_FILE_NAMES,
// names only, without the directory part. The names are sorted bytewise, so a
// listing is the same on every machine. At most FOUND_FILE_COUNT are stored:
// with more matches the first 128 in that order, and the result is 128. A name
// too long for an entry (FOUND_FILE_NAME_SIZE bytes or more, leaving no room
// for its terminator) is skipped, never cut. The result is 0 when nothing
// matches, when the directory cannot be searched or fails part-way, or when
// the directory part of the pattern is too long; the table is then untouched.
// Entries past the result keep older contents. One search at a time: the
// table is engine-wide.
#pragma once

#include <cstdint>
#include <cstdio>

namespace handheld {

struct FileBuffer;

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------
constexpr int32_t FILE_PIECE_SIZE = 1024;  // bytes per read of file_read_all
constexpr int FOUND_FILE_COUNT = 128;
constexpr int FOUND_FILE_NAME_SIZE = 512;  // bytes per entry, the terminator included

// ---------------------------------------------------------------------------
// Calls
// ---------------------------------------------------------------------------

// Read the file at path into buffer; 1 on success, 0 on any failure (release the buffer either way).
int file_read_all(FileBuffer* buffer, const char* path);
// Close the stream if open and free the block; file and data null, size 0.
void file_release(FileBuffer* buffer);
// The stream's length in bytes, the position back at the start; -1 when it cannot seek or is 2 GiB or more.
int32_t file_size(std::FILE* stream);
// The length in bytes of the regular file at path, nothing read; -1 when missing or not a regular file.
int64_t file_size_at(const char* path);
// List the names matching pattern into FOUND_FILE_NAMES; the number stored, or 0.
uint16_t find_files(const char* pattern);

// ---------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------
// A file read into memory: the open stream, its length and its bytes.
struct FileBuffer {
    std::FILE* file;  // open from file_read_all until file_release; null when none
    int32_t size;     // bytes in data
    uint8_t* data;    // heap block of size bytes (at least one), owned by the record
};

// ---------------------------------------------------------------------------
// Globals
// ---------------------------------------------------------------------------
// The names of the last find_files, sorted bytewise, each zero-terminated.
extern char FOUND_FILE_NAMES[FOUND_FILE_COUNT][FOUND_FILE_NAME_SIZE];

}  // namespace handheld
