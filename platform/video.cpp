// video.cpp: where the picture lies in a surface larger than the window's two sizes.
#include "platform/video_impl.h"

#include <algorithm>

#include <handheld/platform/frame.h>

namespace handheld {

ScreenView screen_view = {0, 0, 1};
uint8_t window_maximised = 0;

ScreenView video_view_of(int32_t w, int32_t h) {
    int32_t scale = std::min(w / SCREEN_WIDTH, h / SCREEN_HEIGHT_MAX);
    if (scale < 1) scale = 1;
    return {std::max(0, (w - SCREEN_WIDTH * scale) / 2), std::max(0, (h - SCREEN_HEIGHT_MAX * scale) / 2), scale};
}

bool video_view_shown() { return window_fullscreen != 0 || window_maximised != 0; }

}  // namespace handheld
