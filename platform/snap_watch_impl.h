// snap_watch_impl.h: the check that keeps the window at one of its two sizes
// when no resize event says it changed (platform internal).
//
// A window manager applies the size a border drag ends at once the button is
// released, and SDL reports a resize only when its size differs from the
// last one it reported: a drag that ends at a size already reported during
// the drag (the window snapped in between) gives no event at all. So once per
// frame the frame loop compares the window's client area with the size it
// should have (480 x 640 doubled, 240 x 320 otherwise). A different size that
// has stayed the same for SNAP_SETTLE_FRAMES frames with no pointer button
// held (not in the middle of a drag, and not the window manager still
// applying the frame loop's own request) counts as a resize to that size.
// A window manager that refuses the snapped size is asked SNAP_MAX_TRIES
// times, then left alone until the size changes or a button is pressed again.
#pragma once

#include <cstdint>

namespace handheld {

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------
constexpr int SNAP_SETTLE_FRAMES = 8;  // 200 ms at 40 frames per second
constexpr int SNAP_MAX_TRIES = 3;

// ---------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------
struct SnapWatch {
    int32_t w, h;    // the differing client size being watched, 0 x 0 when none
    uint8_t frames;  // frames it has stayed so with no button held
    uint8_t tries;   // snaps asked for at this size
};

// ---------------------------------------------------------------------------
// Calls
// ---------------------------------------------------------------------------

// One frame's look at a client area of client_w x client_h while the window
// should be doubled (or not): the width to snap by, or -1. button_held is
// asked only while the size differs.
int snap_watch_step(SnapWatch& watch, int32_t client_w, int32_t client_h, uint8_t doubled, bool (*button_held)());
// The frame loop's watch over its own window: snap_watch_step on the native
// window's client area, -1 when there is no native window.
int snap_watch_frame();
// Forget what the frame loop's watch has seen (after a resize event).
void snap_watch_reset();

}  // namespace handheld
