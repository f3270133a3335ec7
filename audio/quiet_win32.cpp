// quiet_win32.cpp: the error stream pointed at NUL and back, by its descriptor
// (SDL's drivers write to the C runtime's stderr, the disk writer a warning).
#include "audio/backend_impl.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>

namespace handheld {

int stderr_mute() {
    std::fflush(stderr);
    const int saved = _dup(2);
    if (saved < 0) return -1;
    const int null = _open("NUL", _O_WRONLY);
    if (null < 0 || _dup2(null, 2) < 0) {
        if (null >= 0) _close(null);
        _close(saved);
        return -1;
    }
    _close(null);
    return saved;
}

void stderr_restore(int saved) {
    if (saved < 0) return;
    std::fflush(stderr);
    _dup2(saved, 2);
    _close(saved);
}

}  // namespace handheld
