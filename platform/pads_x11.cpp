// pads_x11.cpp: counting the pads on Linux. SDL reads pads through the
// kernel's joystick and event devices, so their count in /dev/input changes
// when a pad comes or goes; reading one small folder is cheap.
#include "platform/backend_impl.h"

#include <dirent.h>

#include <cstring>

namespace handheld {

int pads_device_count() {
    DIR* dir = opendir("/dev/input");
    if (!dir) return 0;
    int count = 0;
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
