// save_fs_posix.cpp: fsync of a file and of its folder, rename over an existing file.
#include "save/save_fs_impl.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include <handheld/base/path.h>

namespace handheld {

// fsync of the stream's descriptor.
int save_fs_sync(std::FILE* stream) { return fsync(fileno(stream)) == 0 ? 0 : -1; }

// rename replaces an existing target atomically.
int save_fs_replace(const char* from, const char* to) { return std::rename(from, to) == 0 ? 0 : -1; }

// fsync of the folder: everything before the last '/', or the working directory.
int save_fs_sync_folder(const char* path) {
    char folder[PATH_MAX];
    if (!path_folder(path, folder, sizeof folder)) return -1;
    const int fd = open(folder, O_RDONLY | O_DIRECTORY);
    if (fd < 0) return -1;
    int result = fsync(fd);
    // Some file systems cannot sync a folder at all; that is not a failed save.
    if (result != 0 && (errno == EINVAL || errno == ENOTSUP)) result = 0;
    close(fd);
    return result == 0 ? 0 : -1;
}

}  // namespace handheld
