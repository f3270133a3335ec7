// video_impl.h: where the picture lies in the window (platform internal).
//
// In a window of one of its two sizes the picture fills the video surface at
// window_doubled's scale. In a larger surface (the whole screen, or a window
// the window manager keeps maximised) it is placed at the largest whole scale
// that fits, centred, the rest black.
#pragma once

#include <cstdint>

namespace handheld {

// ---------------------------------------------------------------------------
// Records and globals
// ---------------------------------------------------------------------------

// The picture's top-left corner in the surface and its whole scale; unused in
// a window of one of the two sizes.
struct ScreenView {
    int32_t x, y;
    int32_t scale;
};
extern ScreenView screen_view;
// 1 while the window manager keeps the window maximised (window_is_maximised,
// asked once a frame); the frame loop keeps it.
extern uint8_t window_maximised;

// ---------------------------------------------------------------------------
// Calls
// ---------------------------------------------------------------------------

// The fullscreen view of the ScreenBuffer in a surface of w x h: the largest
// whole scale that fits (at least 1) and the offset that centres it.
ScreenView video_view_of(int32_t w, int32_t h);
// Whether the surface shows the picture through screen_view: while the window
// takes the whole screen or is kept maximised.
bool video_view_shown();

}  // namespace handheld
