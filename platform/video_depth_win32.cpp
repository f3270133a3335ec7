// video_depth_win32.cpp: the video surface's depth on Windows: always 16
// bits. The window system widens the 16-bit pixels itself when it shows
// them, by a rule of its own, which the engine's conversion would have to
// match pixel for pixel before it could take the display's format. While
// the window takes the whole screen its mode has no frame.
#include "platform/video_sdl_impl.h"

#include <SDL/SDL.h>

#include <handheld/platform/frame.h>

namespace handheld {

int video_mode_bits(const SDL_PixelFormat*) { return VIDEO_BITS; }

uint32_t video_mode_flags() { return window_fullscreen ? VIDEO_FLAGS | SDL_NOFRAME : VIDEO_FLAGS; }

}  // namespace handheld
