// page_desktop.cpp: on the desktop there is no page to wait for: the device
// opens at once and the sound library's own thread feeds it.
#include "audio/backend_impl.h"

namespace handheld {

bool page_sound_possible() { return true; }

bool page_gesture_wait() { return true; }

void page_sound_feed() { device_resume(); }

}  // namespace handheld
