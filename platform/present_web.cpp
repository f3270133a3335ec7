// present_web.cpp: the ScreenBuffer converted into the browser's video
// surface, which is always 32 bits a pixel (the canvas's RGBA), 1:1 or
// pixel-doubled. Channels are widened by repeating their top bits (5 bits
// abcde become abcdeabc), the same rule the desktop's 16-bit window shows.
#include <SDL/SDL.h>

#include <bit>

#include <handheld/image/image.h>
#include <handheld/platform/frame.h>
#include "platform/video_impl.h"
#include "platform/video_sdl_impl.h"

namespace handheld {

namespace {

// Where the surface keeps each channel, from its pixel format.
struct Channels {
    uint8_t red, green, blue;  // shifts
    uint32_t opaque;           // the alpha mask: every pixel fully opaque
};

// The channels' places from the format's masks (the browser's SDL fills in
// the masks, not always the shifts); a format without masks is the canvas's
// own byte order, red first.
Channels channels_of(const SDL_PixelFormat* f) {
    if (f->Rmask == 0 || f->Gmask == 0 || f->Bmask == 0) return {0, 8, 16, 0xFF000000u};
    return {static_cast<uint8_t>(std::countr_zero(f->Rmask)), static_cast<uint8_t>(std::countr_zero(f->Gmask)),
            static_cast<uint8_t>(std::countr_zero(f->Bmask)), f->Amask};
}

// One RGB565 pixel as a 32-bit surface pixel.
uint32_t widen(uint16_t p, const Channels& c) {
    const uint32_t rgb = rgb565_to_rgb888(p);
    return (rgb >> 16) << c.red | (rgb >> 8 & 0xFF) << c.green | (rgb & 0xFF) << c.blue | c.opaque;
}

// Row y of the ScreenBuffer into surface row `row`, each pixel `scale` wide.
void convert_row(int y, uint32_t* row, int scale, const Channels& c) {
    const uint16_t* src = ScreenBuffer + y * SCREEN_WIDTH;
    if (scale == 1) {
        for (int x = 0; x < SCREEN_WIDTH; ++x) row[x] = widen(src[x], c);
        return;
    }
    for (int x = 0; x < SCREEN_WIDTH; ++x) row[2 * x] = row[2 * x + 1] = widen(src[x], c);
}

}  // namespace

bool video_convert(SDL_Surface* surface, int rows) {
    const int scale = window_doubled ? 2 : 1;
    const SDL_PixelFormat* f = surface->format;
    if (f->BytesPerPixel != 4 || surface->w < SCREEN_WIDTH * scale || surface->h < rows * scale) return false;
    const Channels c = channels_of(f);
    auto* pixels = static_cast<uint8_t*>(surface->pixels);
    for (int y = 0; y < rows; ++y) {
        auto* top = reinterpret_cast<uint32_t*>(pixels + static_cast<size_t>(scale * y) * surface->pitch);
        convert_row(y, top, scale, c);
        if (scale == 2) {
            auto* bottom = reinterpret_cast<uint32_t*>(pixels + static_cast<size_t>(2 * y + 1) * surface->pitch);
            for (int x = 0; x < 2 * SCREEN_WIDTH; ++x) bottom[x] = top[x];
        }
    }
    return true;
}

}  // namespace handheld
