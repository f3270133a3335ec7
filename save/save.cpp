// save.cpp: the save slot, written through a temporary file and a rename.
#include <handheld/save/save.h>

#include <cerrno>
#include <cstring>

#include <handheld/base/path.h>
#include <handheld/base/regular_file.h>
#include "save/backend_impl.h"

namespace handheld {

namespace {

constexpr int BACKUP_PATH_SIZE = SAVE_PATH_SIZE + 4;    // the save path and ".bak"
constexpr int TEMP_PATH_SIZE = BACKUP_PATH_SIZE + 6;    // either path, ".tmp" and ".1" to ".7"
constexpr int TEMP_NAMES = 8;                           // the temporary file's usual name and seven more

size_t write_default(const void* data, size_t size, std::FILE* stream) { return std::fwrite(data, 1, size, stream); }

constexpr SaveSeams DEFAULT_SEAMS = {save_fs_create, write_default, std::fflush, save_fs_sync,
                                     std::fclose,    save_fs_replace, save_fs_sync_folder};

// The seam member if set, its default otherwise.
template <class F>
F seam(F member, F fallback) {
    return member != nullptr ? member : fallback;
}

// True after a save_write failed, until one succeeds or the slot is bound again:
// the backup is not written then, so it is never newer than the save file.
bool save_behind = false;

// Write the whole block to the open stream and see it onto the device; the stream is closed either way.
bool write_stream(std::FILE* stream, const void* data, size_t size) {
    const SaveSeams& s = save_seams;
    bool ok = seam(s.write, DEFAULT_SEAMS.write)(data, size, stream) == size;
    ok = ok && seam(s.flush, DEFAULT_SEAMS.flush)(stream) == 0;
    ok = ok && seam(s.sync, DEFAULT_SEAMS.sync)(stream) == 0;
    const bool closed = seam(s.close, DEFAULT_SEAMS.close)(stream) == 0;
    return ok && closed;
}

// Create the temporary file beside target, the name made in temp: target and
// ".tmp", or while something a save never leaves (a folder, a named pipe)
// holds that name, the first free of target ".tmp.1" to ".tmp.7".
std::FILE* create_temp(const char* target, char* temp, size_t size) {
    for (int n = 0; n < TEMP_NAMES; ++n) {
        if (n == 0)
            std::snprintf(temp, size, "%s.tmp", target);
        else
            std::snprintf(temp, size, "%s.tmp.%d", target, n);
        errno = 0;
        std::FILE* stream = seam(save_seams.open, DEFAULT_SEAMS.open)(temp);
        if (stream != nullptr || errno != EEXIST) return stream;
    }
    return nullptr;
}

// Put the block in place of the file at target: temporary file, sync, rename, folder sync.
int write_replacing(const char* target) {
    const SaveSeams& s = save_seams;
    char temp[TEMP_PATH_SIZE];
    std::FILE* stream = create_temp(target, temp, sizeof temp);
    if (stream == nullptr) return 0;
    if (!write_stream(stream, save_slot.data, static_cast<size_t>(save_slot.size)) ||
        seam(s.rename, DEFAULT_SEAMS.rename)(temp, target) != 0) {
        path_remove(temp);
        return 0;
    }
    if (seam(s.sync_folder, DEFAULT_SEAMS.sync_folder)(target) != 0) return 0;
    save_fs_saved(target);
    return 1;
}

// Read up to the block's size from the open save file, then close it; 0 when the read failed part-way.
int read_stream(std::FILE* stream) {
    // A short read keeps what was read (the caller judges the contents); only a stream error fails.
    const size_t got = save_slot.size > 0 ? std::fread(save_slot.data, 1, static_cast<size_t>(save_slot.size), stream) : 0;
    (void)got;
    const bool failed = std::ferror(stream) != 0;
    std::fclose(stream);
    return failed ? 0 : 1;
}

}  // namespace

SaveSlot save_slot;
const char* save_prefix = "";
SaveSeams save_seams = DEFAULT_SEAMS;

// Restore the default file operations.
void save_seams_reset() { save_seams = DEFAULT_SEAMS; }

// Build the path, bind the block and load the file when there is one.
int save_open(const char* name, void* data, int32_t size) {
    char path[SAVE_PATH_SIZE];
    const int length = std::snprintf(path, sizeof path, "%s%s.sav", save_prefix, name);
    save_slot = SaveSlot{};
    save_behind = false;
    if (length < 0 || length >= SAVE_PATH_SIZE || size < 0) return 0;
    std::memcpy(save_slot.path, path, static_cast<size_t>(length) + 1);
    save_slot.data = data;
    save_slot.size = size;
    save_slot.bound = 1;
    std::FILE* stream = regular_file_open(path);
    if (stream == nullptr) return 0;
    read_stream(stream);
    return 1;
}

// Replace the save file by the block.
int save_write() {
    if (save_slot.bound == 0) return 0;
    const int written = write_replacing(save_slot.path);
    save_behind = written == 0;
    return written;
}

// Replace the backup file by the block, unless the save file was left behind.
int save_write_backup() {
    if (save_slot.bound == 0 || save_behind) return 0;
    char backup[BACKUP_PATH_SIZE];
    std::snprintf(backup, sizeof backup, "%s.bak", save_slot.path);
    return write_replacing(backup);
}

// Read up to the block's size from the save file.
int save_read() {
    if (save_slot.bound == 0) return 0;
    std::FILE* stream = regular_file_open(save_slot.path);
    if (stream == nullptr) return 0;
    return read_stream(stream);
}

// Read up to the block's size from the backup file.
int save_read_backup() {
    if (save_slot.bound == 0) return 0;
    char backup[BACKUP_PATH_SIZE];
    std::snprintf(backup, sizeof backup, "%s.bak", save_slot.path);
    std::FILE* stream = regular_file_open(backup);
    if (stream == nullptr) return 0;
    return read_stream(stream);
}

}  // namespace handheld
