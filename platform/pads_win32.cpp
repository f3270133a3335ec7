// pads_win32.cpp: counting the pads on Windows, where SDL reads them through
// the multimedia joystick calls: a slot whose position can be read has a pad.
#include "platform/backend_impl.h"

#include <windows.h>
#include <mmsystem.h>

namespace handheld {

int pads_device_count() {
    const UINT slots = joyGetNumDevs();
    int count = 0;
    for (UINT id = 0; id < slots && id < 16; ++id) {
        JOYINFOEX info{};
        info.dwSize = sizeof info;
        info.dwFlags = JOY_RETURNBUTTONS;
        if (joyGetPosEx(id, &info) == JOYERR_NOERROR) ++count;
    }
    return count;
}

bool pads_standard_layout(int index) {
    (void)index;
    return false;
}

}  // namespace handheld
