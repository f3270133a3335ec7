// path_posix.cpp: the folder part of a path whose separator is '/', and
// paths handed to the system as the bytes they are.
#include <handheld/base/path.h>

#include <cstdio>
#include <cstring>

namespace handheld {

bool path_folder(const char* path, char* folder, size_t size) {
    const char* slash = std::strrchr(path, '/');
    // No '/' gives ".", a leading one ("/x") gives "/": one byte either way.
    const size_t length = slash == nullptr || slash == path ? 1 : static_cast<size_t>(slash - path);
    if (length >= size) return false;
    std::memcpy(folder, slash == nullptr ? "." : path, length);
    folder[length] = '\0';
    return true;
}

std::FILE* path_open(const char* path, const char* mode) { return std::fopen(path, mode); }

int path_remove(const char* path) { return std::remove(path) == 0 ? 0 : -1; }

}  // namespace handheld
