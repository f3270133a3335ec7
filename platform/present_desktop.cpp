// present_desktop.cpp: the ScreenBuffer copied into the desktop's 16-bit
// (RGB565) video surface, 1:1 or pixel-doubled.
#include <SDL/SDL.h>

#include "platform/frame.h"
#include "platform/video.h"

namespace {

// 32-bit view of 16-bit pixel memory: two pixels per load or store.
using word32 = uint32_t __attribute__((may_alias));

// Every ScreenBuffer pixel becomes 2 x 2 surface pixels: one 32-bit store of
// the pixel doubled per output pair, written to both surface rows, four
// source pixels per iteration.
void present_doubled(uint8_t* surface, int pitch, int rows) {
    for (int y = 0; y < rows; ++y) {
        const uint16_t* src = ScreenBuffer + y * SCREEN_WIDTH;
        word32* top = reinterpret_cast<word32*>(surface + static_cast<size_t>(2 * y) * pitch);
        word32* bottom = reinterpret_cast<word32*>(surface + static_cast<size_t>(2 * y + 1) * pitch);
        for (int x = 0; x < SCREEN_WIDTH; x += 4) {
            const uint32_t a = src[x] * 0x10001u;
            const uint32_t b = src[x + 1] * 0x10001u;
            const uint32_t c = src[x + 2] * 0x10001u;
            const uint32_t d = src[x + 3] * 0x10001u;
            top[x] = a;
            top[x + 1] = b;
            top[x + 2] = c;
            top[x + 3] = d;
            bottom[x] = a;
            bottom[x + 1] = b;
            bottom[x + 2] = c;
            bottom[x + 3] = d;
        }
    }
}

// One to one: each row's 240 pixels go to the start of the surface row as
// 32-bit words of two pixels, four source pixels per iteration.
void present_single(uint8_t* surface, int pitch, int rows) {
    for (int y = 0; y < rows; ++y) {
        const word32* src = reinterpret_cast<const word32*>(ScreenBuffer + y * SCREEN_WIDTH);
        word32* dst = reinterpret_cast<word32*>(surface + static_cast<size_t>(y) * pitch);
        for (int x = 0; x < SCREEN_WIDTH / 2; x += 2) {
            dst[x] = src[x];
            dst[x + 1] = src[x + 1];
        }
    }
}

}  // namespace

// Aligned to a cache line so that the copy loops inside sit the same way
// against the fetch boundaries wherever the linker places the function: their
// speed moved by half between builds that differed only in unrelated code.
__attribute__((aligned(64))) bool video_convert(SDL_Surface* surface, int rows) {
    const int scale = window_doubled ? 2 : 1;
    if (surface->format->BytesPerPixel != 2 || surface->w < SCREEN_WIDTH * scale || surface->h < rows * scale)
        return false;
    auto* pixels = static_cast<uint8_t*>(surface->pixels);
    if (window_doubled)
        present_doubled(pixels, surface->pitch, rows);
    else
        present_single(pixels, surface->pitch, rows);
    return true;
}
