// pads_x11.cpp: counting the pads on Linux. SDL reads pads through the
// kernel's joystick and event devices, so their count in /dev/input changes
// when a pad comes or goes; reading one small folder is cheap. A device named
// in SDL_JOYSTICK_DEVICE, which SDL reads as well, counts while it exists.
#include "platform/backend_impl.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace handheld {

int pads_device_count() {
    int count = 0;
    if (const char* named = std::getenv("SDL_JOYSTICK_DEVICE"))
        if (named[0] != '\0' && access(named, F_OK) == 0) ++count;
    DIR* dir = opendir("/dev/input");
    if (!dir) return count;
    while (const dirent* entry = readdir(dir))
        if (std::strncmp(entry->d_name, "js", 2) == 0 || std::strncmp(entry->d_name, "event", 5) == 0) ++count;
    closedir(dir);
    return count;
}

bool pads_standard_layout(int index) {
    (void)index;
    return false;
}

}  // namespace handheld
