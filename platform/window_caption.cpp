// window_caption.cpp: the window caption taken from the executable's path,
// the same on every platform.
#include <cstring>

#include "platform/backend_impl.h"

namespace handheld {

void window_caption_from_path(const char* path, char* caption, size_t size) {
    if (size == 0) return;
    // The file name starts after the last of the platform's folder separators.
    const char* name = path;
    for (const char* c = path; *c != '\0'; ++c)
        if (std::strchr(WINDOW_PATH_SEPARATORS, *c) != nullptr) name = c + 1;
    size_t length = std::strlen(name);
    // Cut at the last '.', searching down to the name's second character.
    for (size_t i = length; i > 1; --i) {
        if (name[i - 1] == '.') {
            length = i - 1;
            break;
        }
    }
    if (length >= size) length = size - 1;
    std::memcpy(caption, name, length);
    caption[length] = '\0';
}

}  // namespace handheld
