// backend_impl.h: every call a save backend provides: the platform's part of
// the save folder and of a durable save (save internal).
//
// save.cpp and save_folder.cpp reach the file system only through the calls
// below. A backend is a source whose name ends in a platform's suffix
// (CMakeLists.txt picks them, docs/ARCHITECTURE.md says how to add one):
//   save_folder_posix.cpp, save_folder_win32.cpp  where the save folder is, and making it
//   save_fs_posix.cpp, save_fs_win32.cpp          a new file, sync, replace, folder sync
//   save_saved_desktop.cpp, save_saved_web.cpp    what follows a save in place
#pragma once

#include <cstdio>
#include <string>

namespace handheld {

// The user's save folder for a program by the platform's rule, with its
// trailing separator: under XDG_DATA_HOME (else ~/.local/share) on X11 and in
// the browser, under APPDATA on Windows; "" with no home at all.
std::string save_folder_for(const char* program);
// Make the folder and its parents; true when it is there. On Windows through
// the path's long form, which is not cut at MAX_PATH.
bool save_folder_make(const std::string& path);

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
// Offer a finished screenshot or recording to the user (in the browser, as a
// download of the file); nothing elsewhere, where the file is in the folder.
void save_fs_offer(const char* path);

}  // namespace handheld
