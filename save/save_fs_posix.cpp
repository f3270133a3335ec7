// save_fs_posix.cpp: a new file that follows nothing, fsync of a file and of
// its folder, rename over an existing file.
#include "save/backend_impl.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include <handheld/base/path.h>

namespace handheld {

#ifndef O_CLOEXEC
#define O_CLOEXEC 0
#endif
#ifndef O_NOFOLLOW
#define O_NOFOLLOW 0
#endif

namespace {

// O_EXCL opens nothing that exists: a named pipe there is never opened (so
// never waited on) and a link, even one naming nothing, is refused rather than
// followed. O_NOFOLLOW says the same again for links.
int create_new(const char* path) { return open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666); }

// Remove what holds path when a save may: a regular file or a link (lstat
// looks at the link, unlink removes it). False, errno EEXIST, for anything else.
bool remove_stale(const char* path) {
    struct stat info {};
    if (lstat(path, &info) != 0) return errno == ENOENT;  // gone meanwhile: the name is free
    if ((S_ISREG(info.st_mode) || S_ISLNK(info.st_mode)) && (unlink(path) == 0 || errno == ENOENT)) return true;
    errno = EEXIST;
    return false;
}

}  // namespace

// One removal of a stale entry, then one more try; a name taken again meanwhile fails with EEXIST.
std::FILE* save_fs_create(const char* path) {
    int fd = create_new(path);
    if (fd < 0 && errno == EEXIST && remove_stale(path)) fd = create_new(path);
    if (fd < 0) return nullptr;
    std::FILE* stream = fdopen(fd, "wb");
    if (stream == nullptr) {
        close(fd);
        unlink(path);
    }
    return stream;
}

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
