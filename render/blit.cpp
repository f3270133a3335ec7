// blit.cpp: the blit state, blend565 and clip_compute.
#include <handheld/render/blit.h>

#include <algorithm>

#include <handheld/base/screen.h>
#include "render/blit_impl.h"
#include <handheld/render/layer.h>
#include <handheld/render/sprite.h>

namespace handheld {

uint8_t current_clip;
int16_t current_sprite = -1;
ClipWindow clip_window;
const uint8_t* blit_alpha_plane;

uint16_t blend565(uint16_t d, uint16_t s, uint32_t a) { return blit_detail::blend(d, s, a); }

bool blit_detail::clip_visible(int32_t x, int32_t y, int32_t w, int32_t h) {
    clip_window = {0, 0, 0, 0};
    if (current_clip >= CLIP_COUNT) return false;
    // The effective rectangle, kept inside the ScreenBuffer.
    const ClipRect& e = clip_effective[current_clip];
    const int32_t ex0 = std::max<int32_t>(e.x0, 0), ey0 = std::max<int32_t>(e.y0, 0);
    const int32_t ex1 = std::min<int32_t>(e.x1, SCREEN_WIDTH - 1);
    const int32_t ey1 = std::min<int32_t>(e.y1, SCREEN_HEIGHT_MAX - 1);

    // 64-bit so that x + w and the differences cannot overflow.
    const int64_t X = x, Y = y, W = w, H = h;
    int64_t col0 = ex0 > X ? ex0 - X : 0;
    int64_t col1 = X + W > ex1 ? ex1 - X + 1 : W;
    int64_t row0 = ey0 > Y ? ey0 - Y : 0;
    int64_t row1 = Y + H > ey1 ? ey1 - Y + 1 : H;

    if (current_sprite >= 0 && current_sprite < SPRITE_COUNT && sprites[current_sprite]) {
        const Sprite& s = *sprites[current_sprite];
        col0 = std::max<int64_t>(col0, s.window_x0);
        row0 = std::max<int64_t>(row0, s.window_y0);
        col1 = std::min<int64_t>(col1, int64_t{s.window_x1} + 1);
        row1 = std::min<int64_t>(row1, int64_t{s.window_y1} + 1);
    }
    if (col0 >= col1 || row0 >= row1) return false;
    // A non-empty window lies inside 0..w and 0..h, so it fits.
    clip_window = {static_cast<int32_t>(col0), static_cast<int32_t>(row0), static_cast<int32_t>(col1),
                   static_cast<int32_t>(row1)};
    return true;
}

void clip_compute(int32_t x, int32_t y, int32_t w, int32_t h) { blit_detail::clip_visible(x, y, w, h); }

}  // namespace handheld
