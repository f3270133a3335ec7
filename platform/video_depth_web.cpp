// video_depth_web.cpp: the video surface's depth in the browser: the canvas
// is always 32 bits a pixel (present_web.cpp), whatever depth is asked for.
#include "platform/video_sdl_impl.h"

namespace handheld {

int video_mode_bits(const SDL_PixelFormat*) { return VIDEO_BITS; }

// The page gives the canvas the whole screen: every mode has the same flags.
uint32_t video_mode_flags() { return VIDEO_FLAGS; }

}  // namespace handheld
