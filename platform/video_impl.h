// video_impl.h: the SDL video surface behind the window (platform internal).
//
// The ScreenBuffer is copied into this surface by screen_present. Its size
// follows the window's client area: 480 x 640 while the window is doubled,
// 240 x 320 otherwise; the mode is re-set at the new size when the window
// snaps, so rows are always addressed by the surface's own pitch.
#pragma once

#include <cstdint>

struct SDL_Surface;
struct SDL_PixelFormat;

namespace handheld {

// ---------------------------------------------------------------------------
// Constants and globals
// ---------------------------------------------------------------------------
constexpr uint32_t VIDEO_FLAGS = 0x40000011;  // SDL_HWSURFACE | SDL_RESIZABLE | SDL_DOUBLEBUF
constexpr int VIDEO_BITS = 16;  // the surface's depth unless the display's own is taken (video_mode_bits)

extern SDL_Surface* video_surface;  // null until video_start succeeds

// Where the picture lies in a surface larger than the window's two sizes (the
// whole screen, or a window the window manager keeps maximised): its top-left
// corner and its whole scale (the largest that fits), the rest black. Unused
// in a window of one of the two sizes, where the picture fills the surface at
// window_doubled's scale.
struct ScreenView {
    int32_t x, y;
    int32_t scale;
};
extern ScreenView screen_view;
// 1 while the window manager keeps the window maximised (window_is_maximised,
// asked once a frame); the frame loop keeps it.
extern uint8_t window_maximised;

// ---------------------------------------------------------------------------
// Functions
// ---------------------------------------------------------------------------

// Convert the ScreenBuffer's first `rows` rows into the locked surface's
// pixels at the window's scale (2 x 2 per pixel while window_doubled).
// Rows are addressed by the surface's own pitch; a surface too small for the
// current scale, or of a pixel size the backend does not write, is left alone
// (false). One backend per platform: present_desktop.cpp writes the
// desktop's 16-bit (RGB565) or 32-bit surface, present_web.cpp the browser's
// 32-bit one.
bool video_convert(SDL_Surface* surface, int rows);
// The depth to ask SDL for, given the display's format before the first mode
// is set (SDL_GetVideoInfo()->vfmt). Under X11 a display of 32 bits a pixel
// gets a surface of its own format, which video_convert writes directly, so
// SDL converts nothing at the flip; any other display (16 bits, or a depth
// the engine does not write) gets VIDEO_BITS, as do Windows and the browser
// (video_depth_*.cpp, one per platform).
int video_mode_bits(const SDL_PixelFormat* display);
// Set the video mode at w x h, also when the surface has that size already
// (SDL's pointer range follows the mode); false on failure.
bool video_set_size(int w, int h);
// The fullscreen view of the ScreenBuffer in a surface of w x h: the largest
// whole scale that fits (at least 1) and the offset that centres it.
ScreenView video_view_of(int32_t w, int32_t h);
// Whether the surface shows the picture through screen_view: while the window
// takes the whole screen or is kept maximised.
bool video_view_shown();

}  // namespace handheld
