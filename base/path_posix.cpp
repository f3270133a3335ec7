// path_posix.cpp: the folder part of a path whose separator is '/'.
#include <handheld/base/path.h>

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

}  // namespace handheld
