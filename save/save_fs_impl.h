// save_fs_impl.h: the platform's part of a durable save (one backend per platform).
#pragma once

#include <cstdio>

namespace handheld {

// Create a new file at path for writing, following and waiting on nothing
// already at that name: a regular file there (a temporary file a crash left)
// or a symbolic link (the link itself, never what it names) is removed first.
// Null on failure; errno EEXIST when something else holds the name (a folder,
// a named pipe, a device, a file that cannot be removed), which is left as it is.
std::FILE* save_fs_create(const char* path);
// Push the stream's file to the device; 0 or -1.
int save_fs_sync(std::FILE* stream);
// Replace the file `to` by `from` in one step, also when `to` exists; 0 or -1.
int save_fs_replace(const char* from, const char* to);
// Make the latest rename in the folder holding path last; 0 or -1 (0 where the file system has no such sync).
int save_fs_sync_folder(const char* path);
// Tell the platform a save file is in place (in the browser, the page then
// copies the save folder into the browser's storage); nothing elsewhere.
void save_fs_saved(const char* path);

}  // namespace handheld
