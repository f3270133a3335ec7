// save.h: one save slot binding a block of the game's memory to a file.
//
// A game fills a block with its defaults, binds it with save_open (which
// loads the save file into it when there is one) and calls save_write when
// something worth keeping changes; save_write_backup writes a second copy
// beside it. The file holds the block's raw bytes and nothing else, in the
// machine's byte order. Names: save_prefix, the name and ".sav" ("scores"
// gives scores.sav with the empty prefix); the backup adds ".bak"
// (scores.sav.bak). Only save_read_backup reads the backup: a game whose save
// file turns out damaged (its own checks refuse it) recovers from it.
//
// The player's data is never lost to a failed save. A write goes to a
// temporary file beside the target (the target's name plus ".tmp"), which is
// flushed and synced to the device, then renamed over the target, and the
// folder is synced so the rename itself lasts. After a crash or a power cut
// the target holds either its old or its new contents, never a mix; a stray
// temporary file is never read and the next write replaces it. Any failure
// (the file cannot be created, a short write, a failed flush, sync, close or
// rename) returns 0, removes the temporary file and leaves the target as it
// was. Only a failed folder sync comes after the target was replaced: it too
// returns 0, as the new contents may not survive a power cut.
//
// The temporary file is always made new, and nothing already at its name is
// followed, written through or waited on: a regular file there (a crash's
// stray) or a symbolic link (the link, never the file it names) is removed
// first; anything else (a folder, a named pipe, a device) is left alone and
// the next name is tried the same way: the target's name plus ".tmp.1", and
// so on to ".tmp.7". The backup never gets ahead of the save file: after a
// save_write that failed, save_write_backup writes nothing and returns 0 until
// a save_write succeeds (or save_open binds the slot again), so a game that
// reads the save file first never meets a stale one beside a newer backup.
//
// Failures and limits:
//   - every call but save_open does nothing and returns 0 while unbound;
//   - a path that would not fit SAVE_PATH_SIZE (prefix, name and ".sav",
//     4085 bytes at most) or a negative size: save_open refuses with 0,
//     writes nothing and leaves the slot unbound (also when it was bound
//     before); a shorter path the system refuses fails at each call (on
//     Windows paths go to the system in their long form, "\\?\", so they
//     too may pass MAX_PATH);
//   - only a regular file is read: a folder, a named pipe or a device in the
//     save file's place counts as no file (and is never waited on);
//   - a save file shorter than the block fills its start and leaves the rest;
//     a longer one is read up to the block's size; both count as read. A read
//     that fails part-way returns 0.
// The block belongs to the caller and must stay valid while bound. Calls run
// on the game thread and block for the duration of the file operations.
//
// The user's save folder: save_folder_open chooses and creates the folder a
// program keeps its saves in and makes it save_prefix, so save names need no
// path: $XDG_DATA_HOME/<program>/, or ~/.local/share/<program>/ without it
// (in the browser the same folder under its own home, which a page keeps in
// the browser's storage by mounting it); on Windows %APPDATA%\<program>\. A
// program name that is empty, holds a folder separator or is "." or ".." is
// refused. A folder of any length the system takes is used; one too long for
// the system, or for a save name within SAVE_PATH_SIZE after it (64 bytes are
// kept for that), is not made, and save_prefix names it all the same: saves
// fail there (save_open refuses a path too long for SAVE_PATH_SIZE) and
// nothing is written anywhere else. With no home folder at all the working
// folder is used (""). The folder's name is kept by the engine until the
// next call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace handheld {

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------
// Bytes of the path buffer, the terminator included: Linux's PATH_MAX (4096)
// less ".bak" and ".tmp.1", so a bound path's backup and temporary names fit too.
constexpr int SAVE_PATH_SIZE = 4096 - 10;

// ---------------------------------------------------------------------------
// Calls
// ---------------------------------------------------------------------------

// Bind the slot to name and the block; 1 when a save file existed (then read into the block as save_read reads it), 0 otherwise.
int save_open(const char* name, void* data, int32_t size);
// Write the block to the save file; 1 once it is in place, 0 on any failure (the old file kept).
int save_write();
// Write the block to the backup file; as save_write, the save file untouched.
int save_write_backup();
// Read the save file into the block; 1 when read, 0 when unbound, missing or failing part-way.
int save_read();
// Read the backup file into the block, as save_read reads the save file; the save file untouched.
int save_read_backup();
// Restore the default file operations.
void save_seams_reset();
// Choose the user's save folder for `program`, create it (and its parents) when missing and make
// it save_prefix; 1 when the folder is there. 0 for a refused name (save_prefix unchanged) or a
// folder that cannot be created or is too long (save_prefix names it all the same, so saves fail
// there as on a read-only disk and nothing else is written).
int save_folder_open(const char* program);

// ---------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------
// The one save slot.
struct SaveSlot {
    uint8_t bound;               // 0 until save_open succeeds
    char path[SAVE_PATH_SIZE];   // the save file's path
    void* data;                  // the caller's block
    int32_t size;                // bytes in the block
};

// The file operations of a write, for tests that make each one fail. A member
// left null means its default (the standard library and the platform's sync
// calls); save_seams_reset restores them all. Results as the defaults give them.
//   open         create a new file for writing, as described above (a stale file or link at
//                its name removed, nothing followed); null on failure, errno EEXIST when
//                something else holds the name
//   write        write size bytes (fwrite of 1-byte items); the number written
//   flush        hand the stream's buffer to the system (fflush); 0 or EOF
//   sync         push the file's bytes to the device (fsync); 0 or -1
//   close        close the stream, which is gone either way (fclose); 0 or EOF
//   rename       replace `to` by `from` in one step (rename); 0 or -1
//   sync_folder  make the rename of the file at path last (fsync of its folder); 0 or -1
struct SaveSeams {
    std::FILE* (*open)(const char* path);
    size_t (*write)(const void* data, size_t size, std::FILE* stream);
    int (*flush)(std::FILE* stream);
    int (*sync)(std::FILE* stream);
    int (*close)(std::FILE* stream);
    int (*rename)(const char* from, const char* to);
    int (*sync_folder)(const char* path);
};

// ---------------------------------------------------------------------------
// Globals
// ---------------------------------------------------------------------------
extern SaveSlot save_slot;
extern const char* save_prefix;  // put in front of every save name; "" = the working directory
extern SaveSeams save_seams;

}  // namespace handheld
