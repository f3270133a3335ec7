// regular_file_posix.cpp: a non-blocking open, then fstat of the descriptor.
#include <handheld/base/regular_file.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace handheld {

#ifndef O_CLOEXEC
#define O_CLOEXEC 0
#endif

// O_NONBLOCK makes the open of a pipe return at once; once the descriptor is
// known to be a regular file the flag is cleared (it means nothing there).
std::FILE* regular_file_open(const char* path) {
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat info {};
    const int flags = fcntl(fd, F_GETFL);
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        close(fd);
        return nullptr;
    }
    std::FILE* stream = fdopen(fd, "rb");
    if (stream == nullptr) close(fd);
    return stream;
}

// stat never opens the file, so it cannot wait on a pipe.
int64_t regular_file_size(const char* path) {
    struct stat info {};
    if (stat(path, &info) != 0 || !S_ISREG(info.st_mode)) return -1;
    return static_cast<int64_t>(info.st_size);
}

}  // namespace handheld
