// snap_watch.cpp: a window left at a size of its own is snapped once it settles.
#include "platform/snap_watch_impl.h"

#include <handheld/platform/frame.h>
#include "platform/backend_impl.h"

namespace handheld {

namespace {

SnapWatch frame_watch;

bool native_button_held() { return window_pointer_held(); }

}  // namespace

int snap_watch_step(SnapWatch& watch, int32_t client_w, int32_t client_h, uint8_t doubled, bool (*button_held)()) {
    const int32_t want_w = doubled ? 480 : 240;
    const int32_t want_h = doubled ? 640 : 320;
    if (client_w <= 0 || client_h <= 0 || (client_w == want_w && client_h == want_h)) {
        watch = SnapWatch{};
        return -1;
    }
    if (client_w != watch.w || client_h != watch.h) watch = SnapWatch{client_w, client_h, 0, 0};
    if (button_held()) {
        // A drag in progress: wait for its end, and try afresh after it.
        watch.frames = 0;
        watch.tries = 0;
        return -1;
    }
    if (watch.frames < SNAP_SETTLE_FRAMES) ++watch.frames;
    if (watch.frames < SNAP_SETTLE_FRAMES || watch.tries >= SNAP_MAX_TRIES) return -1;
    ++watch.tries;
    watch.frames = 0;
    return client_w;
}

int snap_watch_frame() {
    int32_t w = 0, h = 0;
    if (!window_client_size(&w, &h)) return -1;
    return snap_watch_step(frame_watch, w, h, window_doubled, native_button_held);
}

void snap_watch_reset() { frame_watch = SnapWatch{}; }

}  // namespace handheld
