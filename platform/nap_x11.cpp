// nap_x11.cpp: the frame loop's short sleep on Linux and other POSIX desktops.
#include <time.h>

#include "platform/backend_impl.h"

namespace handheld {

namespace {
constexpr long NAP_NS = 250000;  // a quarter of a millisecond: at most four wake-ups before a deadline
}  // namespace

void frame_nap() {
    const timespec nap = {0, NAP_NS};
    nanosleep(&nap, nullptr);  // an interrupted nap is simply shorter
}

}  // namespace handheld
