// video_sdl_impl.h: the SDL video surface behind the window, shared by the
// SDL backends (platform internal).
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

constexpr uint32_t VIDEO_FLAGS = 0x40000011;  // SDL_HWSURFACE | SDL_RESIZABLE | SDL_DOUBLEBUF
constexpr int VIDEO_BITS = 16;  // the surface's depth unless the display's own is taken (video_mode_bits)

extern SDL_Surface* video_surface;  // null until video_start succeeds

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
// The flags every mode is set with: VIDEO_FLAGS, and on Windows while the
// window takes the whole screen (window_fullscreen) also SDL_NOFRAME, so the
// window drops its frame there (video_depth_*.cpp, one per platform).
uint32_t video_mode_flags();

}  // namespace handheld
