// video.h: the SDL video surface behind the window (platform internal).
//
// The ScreenBuffer is copied into this surface by screen_present. Its size
// follows the window's client area: 480 x 640 while the window is doubled,
// 240 x 320 otherwise; the mode is re-set at the new size when the window
// snaps, so rows are always addressed by the surface's own pitch.
#pragma once

#include <cstdint>

struct SDL_Surface;

// ---------------------------------------------------------------------------
// Constants and globals
// ---------------------------------------------------------------------------
constexpr uint32_t VIDEO_FLAGS = 0x40000011;  // SDL_HWSURFACE | SDL_RESIZABLE | SDL_DOUBLEBUF
constexpr int VIDEO_BITS = 16;

extern SDL_Surface* video_surface;  // null until video_start succeeds

// ---------------------------------------------------------------------------
// Functions
// ---------------------------------------------------------------------------

// Convert the ScreenBuffer's first `rows` rows into the locked surface's
// pixels at the window's scale (2 x 2 per pixel while window_doubled).
// Rows are addressed by the surface's own pitch; a surface too small for the
// current scale, or of a pixel size the backend does not write, is left alone
// (false). One backend per kind of surface: present_desktop.cpp writes the
// 16-bit surface of the desktop, present_web.cpp the browser's 32-bit one.
bool video_convert(SDL_Surface* surface, int rows);
// Set the video mode at w x h, also when the surface has that size already
// (SDL's pointer range follows the mode); false on failure.
bool video_set_size(int w, int h);
