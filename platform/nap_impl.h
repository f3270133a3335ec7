// nap_impl.h: a sleep shorter than a millisecond (platform internal).
//
// The frame loop naps while its deadline is less than a millisecond away,
// since SDL's millisecond delay would overshoot the deadline. One backend per
// platform: nap_x11.cpp sleeps a quarter of a millisecond, nap_win32.cpp
// gives up the rest of the time slice, nap_web.cpp returns at once (the
// page's timers cannot wake it sooner than several milliseconds).
#pragma once

namespace handheld {

// Sleep for a fraction of a millisecond, or as near to it as the platform allows.
void frame_nap();

}  // namespace handheld
