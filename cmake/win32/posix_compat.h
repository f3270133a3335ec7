// posix_compat.h: the few POSIX and glibc calls the unit tests use, on
// Windows: setenv over the C runtime's own environment (the one getenv, and
// so SDL, reads), and mallinfo2's count of bytes in use from a walk of the C
// runtime's heap.
#pragma once

#include <malloc.h>

#include <cstddef>
#include <cstdlib>

inline int setenv(const char* name, const char* value, int overwrite) {
    if (!overwrite && std::getenv(name) != nullptr) return 0;
    return _putenv_s(name, value) == 0 ? 0 : -1;
}

inline int unsetenv(const char* name) { return _putenv_s(name, "") == 0 ? 0 : -1; }

struct mallinfo2 {
    size_t uordblks;  // bytes in blocks in use
};

inline struct mallinfo2 mallinfo2() {
    struct mallinfo2 info = {0};
    _HEAPINFO entry = {};
    while (_heapwalk(&entry) == _HEAPOK)
        if (entry._useflag == _USEDENTRY) info.uordblks += entry._size;
    return info;
}
