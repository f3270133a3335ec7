// frame_rate.h: the measured frame rate, which the frame loop writes and
// every stage may read (sprite animation steps by it).
//
// measured_fps is the average over the last 64 frames, updated by each
// frame_sync (platform/frame.h); 40 before the first frame. It belongs to the
// engine: games and stages read it, only the frame loop writes it.
#pragma once

#include <cstdint>

namespace handheld {

// ---------------------------------------------------------------------------
// Globals
// ---------------------------------------------------------------------------
extern uint32_t measured_fps;  // averaged over the last 64 frames

}  // namespace handheld
