// video_depth_x11.cpp: the video surface's depth under X11. A display of 32
// bits a pixel gets a surface of its own format, which present_desktop.cpp
// fills with the same pixels SDL's own 16- to 32-bit conversion gave; any
// other gets the 16-bit surface SDL converts at each flip.
#include <SDL/SDL.h>

#include "platform/video_sdl_impl.h"

namespace handheld {

int video_mode_bits(const SDL_PixelFormat* display) {
    return display != nullptr && display->BytesPerPixel == 4 ? 32 : VIDEO_BITS;
}

// The window manager gives the window the whole screen: every mode has the same flags.
uint32_t video_mode_flags() { return VIDEO_FLAGS; }

}  // namespace handheld
