// quiet_posix.cpp: the error stream pointed at /dev/null and back, by its descriptor.
#include "audio/backend_impl.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace handheld {

int stderr_mute() {
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    if (saved < 0) return -1;
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null < 0 || dup2(null, STDERR_FILENO) < 0) {
        if (null >= 0) close(null);
        close(saved);
        return -1;
    }
    close(null);
    return saved;
}

void stderr_restore(int saved) {
    if (saved < 0) return;
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
}

}  // namespace handheld
